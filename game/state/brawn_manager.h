// Vaulter — the wallet of the panel front end: coins, stamina ("brawns") and the unlocked-level count.
//
// A plain object, one per run, created the first time it is used. Each value is cached and mirrored into the
// preferences on every change (flushed at once), so the values survive restarts without the save file. Nothing here
// checks prices: callers compare Coins and Brawns against the price before spending. Sums stop at the int limits
// instead of wrapping round.
#pragma once

#include <memory>
#include <string>

#include "engine/core/time.h"

namespace game {

class BrawnManager {
 public:
  static BrawnManager& Instance();
  /// Starts over as a new run would: the next Instance() is a fresh object with empty caches (tests).
  static void ResetInstance();

  // ---- the fields, in order, with their initial values ----
  int coins = 0;                        ///< cached coin balance; 0 means: read the preference again
  std::string CoinsPPName = "TarnoCoins";
  int brawns = -1;                      ///< cached stamina; -1 means: not read yet
  int BrawnsMax = 10;                   ///< stamina cap of the time refill
  int BrawnsTime = 300;                 ///< seconds per refilled stamina point
  std::string getBrawnsTime;            ///< cached refill time text; empty means: not read yet
  std::string levelSaveName = "KestraLevels";
  int levels = 1;                       ///< cached unlocked-level count; 1 means: read the preference again
  int tempLevelId = 0;                  ///< the level last chosen in the level selection
  /// Time since the last refill, as the hub measured it last.
  engine::TimeSpan nextGetBrawnsTime;

  // ---- coins ("TarnoCoins") ----
  int Coins();
  void Coins(int value);
  void AddCoins(int coinsNum);
  void DelCoins(int coinsNum);

  // ---- stamina ("Brawns") ----
  int Brawns();
  /// Never clamps: rewards may raise stamina above BrawnsMax.
  void Brawns(int value);
  /// Adds without a cap (the reward features).
  void AddBrawns(int brawnNum);
  /// Adds, but never beyond BrawnsMax; a value above the cap drops to the cap (the time refill).
  void AddBrawnByTime(int brawnNum);

  // ---- the refill clock ("BrawnsTime", text) ----
  std::string GetBrawnsTime();
  void GetBrawnsTime(const std::string& text);
  /// The text the refill clock stores for a moment: local "yyyy-MM-dd HH:mm:ss", which reads back to the second.
  static std::string RefillTimeText(const engine::DateTime& t);
  /// The last refill time. A stored text that cannot be read (never set, or written in another form) counts as a
  /// refill period starting now: the clock is set to now and now is returned, so the hub keeps refilling.
  engine::DateTime LastRefillTime();
  /// Restarts the refill clock from now.
  void StartRefillPeriod();
  /// The first start of the game (while "FirstKestraValue" reads 0): full stamina, the refill clock from now, one
  /// unlocked level, and the first gun owned ("KestraShootGun0"). Does nothing once it has run. True when it ran.
  bool FirstRunSetUp();

  // ---- unlocked levels of the level panel ("KestraLevels") ----
  int Levels();
  void Levels(int value);
  /// One more unlocked level, and the current level number moves on by one.
  void NextLevel();

 private:
  static std::unique_ptr<BrawnManager>& instance();
};

}  // namespace game
