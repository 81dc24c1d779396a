/*
 * Converts the save record to and from a tree of NRBF values. ToNrbf turns cars, stars and
 * environments into value lists and adds them with the plain members to one object; FromNrbf reads
 * the same members back through a MemberReader, using one nested reader per car or environment.
 * Names and number types must agree in both directions, so a new field needs its line in the
 * writer and in the reader.
 */
#include "game/state/player_data_serializeable.h"

#include "game/state/record_codec.h"

namespace game {

using namespace engine::nrbf;
using record_codec::GameClass;
using record_codec::MakeList;
using record_codec::MemberReader;

namespace {

Value CarToNrbf(const PlayerCar& c) {
  Object o("PlayerCar", record_codec::kGameLibrary);
  // Matches the ten members added below; it only sets aside room, so the number does not limit
  // what can be added.
  o.members.reserve(10);
  o.Add("ID", c.ID).Add("UnlockPrice", c.UnlockPrice).Add("UpgradePrice", c.UpgradePrice);
  o.Add("UpgradeLevel", c.UpgradeLevel).Add("Speed", c.Speed).Add("Acceleration", c.Acceleration);
  o.Add("Control", c.Control).Add("N2O", c.N2O).Add("isLocked", c.isLocked).Add("isFullyUpgraded", c.isFullyUpgraded);
  return o;
}

Value EnvironmentToNrbf(const PlayerEnvironment& e) {
  Object o("PlayerEnvironment", record_codec::kGameLibrary);
  o.members.reserve(3);
  o.Add("ID", e.ID).Add("UnlockPrice", e.UnlockPrice).Add("isLocked", e.isLocked);
  return o;
}

PlayerCar CarFromNrbf(const Value& v, const MemberReader& parent, std::size_t i) {
  // The parent, the list name and the index tie this reader to its place in the tree, so the third
  // car is read as entry 2 of CarsList.
  MemberReader r(v, "PlayerCar", parent, "CarsList", i);
  PlayerCar c;
  c.ID = r.Int("ID");
  c.UnlockPrice = r.Int("UnlockPrice");
  c.UpgradePrice = r.Int("UpgradePrice");
  c.UpgradeLevel = r.Int("UpgradeLevel");
  c.Speed = r.Single("Speed");
  c.Acceleration = r.Single("Acceleration");
  c.Control = r.Single("Control");
  c.N2O = r.Single("N2O");
  c.isLocked = r.Bool("isLocked");
  c.isFullyUpgraded = r.Bool("isFullyUpgraded");
  // Called after the last member has been read; a member read later would come too late for this
  // check.
  r.Finish();
  return c;
}

PlayerEnvironment EnvironmentFromNrbf(const Value& v, const MemberReader& parent, std::size_t i) {
  MemberReader r(v, "PlayerEnvironment", parent, "envioronmentList", i);
  PlayerEnvironment e;
  e.ID = r.Int("ID");
  e.UnlockPrice = r.Int("UnlockPrice");
  e.isLocked = r.Bool("isLocked");
  r.Finish();
  return e;
}

}  // namespace

Value ToNrbf(const PlayerDataSerializeable& d) {
  std::vector<Value> cars, stars, envs;
  cars.reserve(d.CarsList.size());
  for (const PlayerCar& c : d.CarsList) cars.push_back(CarToNrbf(c));
  stars.reserve(d.StarsList.size());
  for (int s : d.StarsList) stars.emplace_back(s);
  envs.reserve(d.envioronmentList.size());
  for (const PlayerEnvironment& e : d.envioronmentList) envs.push_back(EnvironmentToNrbf(e));

  Object o("PlayerDataSerializeable", record_codec::kGameLibrary);
  o.members.reserve(18);
  o.Add("PlayerGold", d.PlayerGold).Add("PlayerCash", d.PlayerCash).Add("Rank", d.Rank).Add("xpoints", d.xpoints);
  o.Add("CarsList", MakeList(GameClass("PlayerCar"), std::move(cars)));
  // The element type is given explicitly, so a list without entries still states what it holds.
  o.Add("StarsList", MakeList(TypeRef::Of(PrimitiveType::Int32), std::move(stars)));
  o.Add("envioronmentList", MakeList(GameClass("PlayerEnvironment"), std::move(envs)));
  o.Add("CurrentSelectedVehicle", d.CurrentSelectedVehicle).Add("CurrentMode", d.CurrentMode);
  o.Add("CurrentEnvironment", d.CurrentEnvironment).Add("SelectedControl", d.SelectedControl);
  o.Add("isSoundOn", d.isSoundOn).Add("isPromoClicked", d.isPromoClicked);
  o.Add("currentSelectLevel", d.currentSelectLevel).Add("isRateUSDone", d.isRateUSDone);
  o.Add("isNotFirstTime", d.isNotFirstTime).Add("LastUnlockedLevel", d.LastUnlockedLevel).Add("BestTime", d.BestTime);
  return o;
}

bool FromNrbf(const Value& tree, PlayerDataSerializeable& out, std::string* error) {
  std::string err;
  MemberReader r(tree, "PlayerDataSerializeable", err);
  // Everything is read into this local record, so a failure halfway leaves the caller's record as
  // it was.
  PlayerDataSerializeable d;
  d.PlayerGold = r.Int("PlayerGold");
  d.PlayerCash = r.Int("PlayerCash");
  d.Rank = r.Int("Rank");
  d.xpoints = r.Int("xpoints");
  // Only cars from the tree may end up in the list, whatever a new record starts with.
  d.CarsList.clear();
  const auto cars = r.ObjectList("CarsList", "PlayerCar");
  d.CarsList.reserve(cars.size());
  // The loop ends as soon as the reader reports a failure; the shortened list stays in the local
  // record.
  for (std::size_t i = 0; i < cars.size() && r.ok(); ++i) d.CarsList.push_back(CarFromNrbf(*cars[i], r, i));
  d.StarsList = r.IntList("StarsList");
  const auto envs = r.ObjectList("envioronmentList", "PlayerEnvironment");
  for (std::size_t i = 0; i < envs.size() && r.ok(); ++i)
    d.envioronmentList.push_back(EnvironmentFromNrbf(*envs[i], r, i));
  d.CurrentSelectedVehicle = r.Int("CurrentSelectedVehicle");
  d.CurrentMode = r.Int("CurrentMode");
  d.CurrentEnvironment = r.Int("CurrentEnvironment");
  d.SelectedControl = r.Int("SelectedControl");
  d.isSoundOn = r.Bool("isSoundOn");
  d.isPromoClicked = r.Bool("isPromoClicked");
  d.currentSelectLevel = r.Int("currentSelectLevel");
  d.isRateUSDone = r.Bool("isRateUSDone");
  d.isNotFirstTime = r.Bool("isNotFirstTime");
  d.LastUnlockedLevel = r.Int("LastUnlockedLevel");
  d.BestTime = r.Single("BestTime");
  // Decides the whole read: only after this check does the record reach out. The error text is
  // handed over only if the caller passed a place for it.
  if (!r.Finish()) {
    if (error) *error = err;
    return false;
  }
  out = std::move(d);
  return true;
}

}  // namespace game
