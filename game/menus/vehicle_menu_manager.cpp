/*
 * Shows the selected car of the save record on a stage and lets the player browse, buy and
 * upgrade. Change selects the new car in the record at once and starts a drive, which Update
 * carries on frame by frame until the new car takes the stage. Buying and upgrading alter the
 * record, save it, then refresh the menu's counters and this screen. The fields move and isReset
 * steer the drive, isMoveAble holds back presses, and ownedCar_ remembers what to select again on
 * closing.
 */
#include "game/menus/vehicle_menu_manager.h"

#include "engine/core/callable.h"
#include "game/menus/classic_record.h"
#include "game/menus/garage_display_car.h"
#include "game/menus/main_menu_manager.h"

namespace game {

REFLECT(VehicleMenuManager, GarageCars, menuManger, carLock, target, speed, stagePosition, BuyButton, UpgradeButton,
        FullyUpgradedButton, BuyPrice, UpgradePrice, SpeedBars, AccBars, CtrlBars, N2oBars);
REFLECT_METHODS(VehicleMenuManager, loadNextCar, loadPreviousCar, upgrade, Unlock, refreshContent, ShowRewardedAdd);

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get()) o->SetActive(on);
}

void Animate(engine::GameObject* car, bool on) {
  if (!car) return;
  if (auto* d = car->GetComponent<GarageDisplayCar>()) d->enabled(on);
}

// Entry 1 takes the rating and other entries the upgraded one: a Speed of 110 against 220 fills
// entry 1 to 0.5 and entry 0 to 121 / 220 = 0.55.
void FillBars(const std::vector<engine::Ref<engine::ui::Image>>& bars, float rating, float full) {
  for (size_t i = 0; i < bars.size(); ++i)
    if (engine::ui::Image* bar = bars[i].get())
      bar->fillAmount = (i == 1 ? rating : VehicleMenuManager::NextUpgrade(rating)) / full;
}
}  // namespace

void VehicleMenuManager::Awake() {
  RegisterMessage("loadNextCar", [this](const std::string&) { loadNextCar(); });
  RegisterMessage("loadPreviousCar", [this](const std::string&) { loadPreviousCar(); });
  RegisterMessage("upgrade", [this](const std::string&) { upgrade(); });
  RegisterMessage("Unlock", [this](const std::string&) { Unlock(); });
  RegisterMessage("ShowRewardedAdd", [this](const std::string&) { ShowRewardedAdd(); });
}

// Gives nullptr for a number outside the list as well as for an unset slot, so callers need one
// test for both.
engine::GameObject* VehicleMenuManager::DisplayCar(int number) const {
  if (number < 1 || number > static_cast<int>(GarageCars.size())) return nullptr;
  return GarageCars[static_cast<size_t>(number - 1)].get();
}

void VehicleMenuManager::ShowOnStage(int number) {
  engine::GameObject* car = DisplayCar(number);
  if (!car) return;
  // The car may still stand at the target, or partway there after a change cut short, so it is put
  // back before it becomes visible.
  car->transform().position(stagePosition);
  car->SetActive(true);
  Animate(car, true);
}

void VehicleMenuManager::OnEnable() {
  isMoveAble = true;
  move = false;
  isReset = true;
  currentCar = CarSelection::Current();
  previousCar = currentCar;
  const PlayerCar* shown = classic::SelectedCar();
  // When the garage opens on a locked car, car 1 is the fallback until an owned car is shown or
  // one is bought.
  ownedCar_ = shown && !shown->isLocked ? currentCar : 1;
  for (int n = 1; n <= static_cast<int>(GarageCars.size()); ++n)
    if (n != currentCar)
      if (engine::GameObject* g = DisplayCar(n)) g->SetActive(false);
  ShowOnStage(currentCar);
  refreshContent();
}

void VehicleMenuManager::OnDisable() {
  // Drops the pending MoveAble call; OnEnable sets isMoveAble again, so the press lock does not
  // outlast the screen.
  CancelInvoke();
  // Looking at a car is not owning it: a locked car shown last does not stay the car the hub's levels start with.
  if (const PlayerCar* shown = classic::SelectedCar(); shown && shown->isLocked)
    if (PlayerDataSerializeable* r = classic::Record()) CarSelection::Select(*r, ownedCar_);
  if (engine::GameObject* car = DisplayCar(currentCar)) {
    if (engine::Transform* t = target.get()) car->transform().position(t->position());
    car->SetActive(false);
  }
  // A change cut short leaves the leaving car parked too.
  if (engine::GameObject* car = DisplayCar(previousCar)) car->SetActive(false);
  move = false;
}

// Expects a step of +1 or -1, because leaving the range lands on the opposite end: 5 + 1 = 6
// becomes 1, and 1 - 1 = 0 becomes 5.
void VehicleMenuManager::Change(int step) {
  if (!isMoveAble) return;
  isMoveAble = false;
  Invoke("MoveAble", kChangeLock, [this] { isMoveAble = true; });
  previousCar = currentCar;
  currentCar += step;
  if (currentCar > maxCars) currentCar = minCars;
  if (currentCar < minCars) currentCar = maxCars;
  // Selecting comes before the lock test and refreshContent, since both ask the record for the
  // selected car.
  if (PlayerDataSerializeable* r = classic::Record()) CarSelection::Select(*r, currentCar);
  if (const PlayerCar* shown = classic::SelectedCar(); shown && !shown->isLocked) ownedCar_ = currentCar;
  move = true;
  // Cleared together with setting move, as Update does not end a drive while isReset is true.
  isReset = false;
  refreshContent();
}

void VehicleMenuManager::loadNextCar() { Change(+1); }
void VehicleMenuManager::loadPreviousCar() { Change(-1); }

void VehicleMenuManager::Update() {
  if (!move) return;
  engine::GameObject* leaving = DisplayCar(previousCar);
  engine::Transform* to = target.get();
  // Without a car to drive off or a place to drive to, the new car appears at once and the change
  // counts as finished.
  if (!leaving || !to) {
    move = false;
    isReset = true;
    ShowOnStage(currentCar);
    return;
  }
  engine::Transform& t = leaving->transform();
  const float d = engine::Vector3::Distance(t.position(), to->position());
  // The drive goes on while the car is 2 or more units away. At speed 12, a frame of 0.02 s moves
  // it 0.24 units.
  if (d >= 2 || isReset) {
    t.position(engine::Vector3::MoveTowards(t.position(), to->position(), speed * engine::Time::deltaTime()));
    return;
  }
  isReset = true;
  move = false;
  Animate(leaving, false);
  // The old car goes back to the stage position and is hidden before the new one appears, so the
  // two do not stand there together.
  t.position(stagePosition);
  leaving->SetActive(false);
  ShowOnStage(currentCar);
}

// The raises compound: a rating of 100 becomes 110, then 121. The level is counted up before the
// test, so a car at level 4 reaches 5 here and is marked fully upgraded.
void VehicleMenuManager::UpgradeCar(PlayerCar& car) {
  car.UpgradeLevel += 1;
  car.Speed = NextUpgrade(car.Speed);
  car.Acceleration = NextUpgrade(car.Acceleration);
  car.Control = NextUpgrade(car.Control);
  car.N2O = NextUpgrade(car.N2O);
  if (car.UpgradeLevel > 4) car.isFullyUpgraded = true;
}

void VehicleMenuManager::upgrade() {
  PlayerDataSerializeable* r = classic::Record();
  PlayerCar* car = classic::SelectedCar();
  if (!r || !car) return;
  r->PlayerCash -= car->UpgradePrice;
  UpgradeCar(*car);
  // One save after both the payment and the raise stores them together; the counters and the
  // screen are refreshed from the changed record.
  classic::SaveRecord();
  if (MainMenuManager* m = menuManger.get()) m->RefreshData();
  refreshContent();
}

// Static, with the menu manager passed in, so that the off-road garage buys through the same
// steps. A null `menus` skips just the counter refresh, and the purchase still returns true.
bool VehicleMenuManager::BuySelectedCar(MainMenuManager* menus) {
  PlayerDataSerializeable* r = classic::Record();
  PlayerCar* car = classic::SelectedCar();
  if (!r || !car) return false;
  r->PlayerGold -= car->UnlockPrice;
  car->isLocked = false;
  classic::SaveRecord();
  if (menus) menus->RefreshData();
  return true;
}

void VehicleMenuManager::Unlock() {
  if (!BuySelectedCar(menuManger.get())) return;
  // The bought car becomes the one to return to; otherwise browsing on to a locked car and closing
  // would select the earlier owned car.
  ownedCar_ = currentCar;
  refreshContent();
}

// At most one of the three buttons shows: buy for a locked car, upgrade for an owned one, fully
// upgraded once it is finished. With no selected car the screen stays as it was.
void VehicleMenuManager::refreshContent() {
  const PlayerCar* c = classic::SelectedCar();
  if (!c) return;
  Show(BuyButton, c->isLocked);
  Show(carLock, c->isLocked);
  Show(UpgradeButton, !c->isLocked && !c->isFullyUpgraded);
  Show(FullyUpgradedButton, !c->isLocked && c->isFullyUpgraded);
  if (auto* t = BuyPrice.get()) t->text = std::to_string(c->UnlockPrice);
  if (auto* t = UpgradePrice.get()) t->text = std::to_string(c->UpgradePrice);
  FillBars(SpeedBars, c->Speed, MAX_SPEED);
  FillBars(AccBars, c->Acceleration, MAX_ACC);
  FillBars(CtrlBars, c->Control, MAX_CTRL);
  FillBars(N2oBars, c->N2O, MAX_N2O);
}

}  // namespace game
