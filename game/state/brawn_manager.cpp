/*
 * Holds the player's coins, stamina, unlocked levels and refill time behind getter and setter
 * pairs of the same name. A getter fills its cached field from the preferences while the field
 * holds its marker value, and a setter updates the field, writes the preference and flushes it.
 * The add and subtract methods go through both, so changing a field directly would bypass the
 * stored value.
 */
#include "game/state/brawn_manager.h"

#include <limits>

#include "engine/core/prefs.h"
#include "game/state/m_constants.h"

namespace game {

namespace prefs = engine::PlayerPrefs;

namespace {
// A reward on top of a balance near the int limit stays at the limit instead of wrapping to a negative balance that
// would be saved.
int SaturatingSum(int a, int b) {
  // A sum can only overflow when both numbers have the same sign, so the sign of b tells which
  // limit was passed: 2147483600 + 400 gives 2147483647.
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
int SaturatingDifference(int a, int b) {
  // Here overflow needs opposite signs, so the test is reversed: subtracting a negative b can only
  // pass the upper limit.
  int difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
}  // namespace

std::unique_ptr<BrawnManager>& BrawnManager::instance() {
  static std::unique_ptr<BrawnManager> the;
  return the;
}

BrawnManager& BrawnManager::Instance() {
  auto& the = instance();
  if (!the) the = std::make_unique<BrawnManager>();
  return *the;
}

// References obtained from Instance() earlier dangle after this; fetch a new one.
void BrawnManager::ResetInstance() { instance().reset(); }

int BrawnManager::Coins() {
  // A true balance of 0 is simply read again on each call, which gives the same answer because the
  // setter stores every change.
  if (coins == 0) coins = prefs::GetInt(CoinsPPName, 0);
  return coins;
}

void BrawnManager::Coins(int value) {
  coins = value;
  prefs::SetInt(CoinsPPName, value);
  prefs::Save();
}

void BrawnManager::AddCoins(int coinsNum) { Coins(SaturatingSum(Coins(), coinsNum)); }
// There is no floor at zero: 100 coins less 500 are saved as -400.
void BrawnManager::DelCoins(int coinsNum) { Coins(SaturatingDifference(Coins(), coinsNum)); }

int BrawnManager::Brawns() {
  if (brawns == -1) brawns = prefs::GetInt("Brawns", 0);
  return brawns;
}

void BrawnManager::Brawns(int value) {
  brawns = value;
  prefs::SetInt("Brawns", value);
  prefs::Save();
}

void BrawnManager::AddBrawns(int brawnNum) { Brawns(SaturatingSum(Brawns(), brawnNum)); }

void BrawnManager::AddBrawnByTime(int brawnNum) {
  const int s = SaturatingSum(Brawns(), brawnNum);
  Brawns(s > BrawnsMax ? BrawnsMax : s);
}

std::string BrawnManager::GetBrawnsTime() {
  if (getBrawnsTime.empty()) getBrawnsTime = prefs::GetString("BrawnsTime", "");
  return getBrawnsTime;
}

void BrawnManager::GetBrawnsTime(const std::string& text) {
  getBrawnsTime = text;
  prefs::SetString("BrawnsTime", text);
  prefs::Save();
}

// LastRefillTime must be able to parse this form; a text it cannot parse restarts the refill
// period.
std::string BrawnManager::RefillTimeText(const engine::DateTime& t) { return t.ToString(); }

engine::DateTime BrawnManager::LastRefillTime() {
  if (auto t = engine::DateTime::TryParse(GetBrawnsTime())) return *t;
  StartRefillPeriod();
  // What was stored, read back: the same second the next call will see.
  if (auto t = engine::DateTime::TryParse(GetBrawnsTime())) return *t;
  // Reached only when the text just written does not parse either.
  return engine::DateTime::Now();
}

void BrawnManager::StartRefillPeriod() { GetBrawnsTime(RefillTimeText(engine::DateTime::Now())); }

int BrawnManager::Levels() {
  if (levels == 1) levels = prefs::GetInt(levelSaveName, 0);
  return levels;
}

void BrawnManager::Levels(int value) {
  levels = value;
  prefs::SetInt(levelSaveName, value);
  prefs::Save();
}

bool BrawnManager::FirstRunSetUp() {
  if (engine::PlayerPrefs::GetInt("FirstKestraValue") != 0) return false;
  Brawns(BrawnsMax);
  StartRefillPeriod();
  Levels(1);
  // Set after stamina, clock and level are stored, so a start cut short before this point runs
  // them again.
  engine::PlayerPrefs::SetInt("FirstKestraValue", 1);
  engine::PlayerPrefs::Save();
  engine::PlayerPrefs::SetInt("KestraShootGun0", 1);
  engine::PlayerPrefs::Save();
  return true;
}

void BrawnManager::NextLevel() {
  // The unlocked count is stored, while the current level number lives only in memory; the two
  // advance separately and need not be equal.
  Levels(SaturatingSum(Levels(), 1));
  MConstants::CurrentLevelNumber = SaturatingSum(MConstants::CurrentLevelNumber, 1);
}

}  // namespace game
