/*
 * Supplies the soak run's random steps, its file checks and its memory figures. One generator,
 * seeded once, drives each choice, but a click also depends on which buttons are live, so the same
 * seed repeats a run only if the game behaves the same. The file checks gather problems into a
 * list instead of stopping at the first, and the memory figures come from procfs and glibc's
 * allocator counters.
 */
#include "tools/soak/soak_play.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/state/player_data_serializeable.h"
#include "game/state/promo_data_srialized.h"
#include "game/state/record_file.h"

namespace soak {

using app::ScriptStep;

// The limits are cumulative over a roll of 0 to 99: 45 % clicks, 20 % waits, 10 % keys, 13 % host
// answers, 6 % clock jumps, 3 % autoplay and 3 % state. A roll of 70 fails the first two tests and
// becomes a key. A changed limit also changes the share of the branch after it.
ScriptStep SoakPlay::NextStep() {
  ScriptStep s;
  const int roll = Pick(100);
  if (roll < 45) {
    s = Click();
  } else if (roll < 65) {
    s.kind = ScriptStep::Kind::Wait;
    // One wait in four is long, so the mean is about 9 simulated seconds.
    s.seconds = Pick(4) == 0 ? Uniform(5, 60) : Uniform(0.05, 3);
  } else if (roll < 75) {
    static const char* const keys[] = {"Escape", "UpArrow", "LeftArrow", "RightArrow", "Space", "W", "S"};
    s.kind = ScriptStep::Kind::Key;
    // The 7 must match the length of the key list.
    s.target = keys[Pick(7)];
  } else if (roll < 88) {
    s = HostAnswer();
  } else if (roll < 94) {
    s.kind = ScriptStep::Kind::Wall;
    // One jump in ten may go back by up to an hour or ahead by up to three days.
    s.seconds = Pick(10) == 0 ? Uniform(-3600, 3 * 86400) : Uniform(1, 600);
  } else if (roll < 97) {
    s.kind = ScriptStep::Kind::Autoplay;
    // Switches on two times in three.
    s.on = Pick(3) != 0;
  } else {
    s.kind = ScriptStep::Kind::State;
  }
  // Numbered last because Click and HostAnswer return a whole new step that replaces s.
  s.line = ++line_;
  return s;
}

// A shown, interactable button, by its object path (as a scenario names an element it has no field for).
ScriptStep SoakPlay::Click() {
  // Rebuilt on each call, since the previous step may have changed the scene; the pointers are not
  // kept beyond it.
  std::vector<engine::ui::Button*> live;
  for (engine::ui::Button* b : engine::Objects::FindObjectsOfType<engine::ui::Button>())
    if (b->gameObject().activeInHierarchy() && b->IsInteractable()) live.push_back(b);
  ScriptStep s;
  // Pick(0) would ask for the invalid range 0 to -1, so an empty list must return before it.
  if (live.empty()) {
    s.kind = ScriptStep::Kind::Wait;
    s.seconds = 0.5;
    return s;
  }
  s.kind = ScriptStep::Kind::Click;
  s.target = live[static_cast<size_t>(Pick(static_cast<int>(live.size())))]->transform().path();
  return s;
}

// What a host says, good and bad: video results, channel answers (some broken), privacy text, bundle paths.
ScriptStep SoakPlay::HostAnswer() {
  static const char* const answers[][2] = {
      {"callMsg", "ok"},
      {"callFail", "closed"},
      {"callMsg", ""},
      {"callChannel", R"({"channelName": "oppo", "showExit": true, "ysclBtn": true, "safeSize": 3})"},
      {"callChannel", ""},
      {"callChannel", R"({"safeSize": 1e999})"},
      {"callChannel", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
      {"callYSVal", "privacy"},
      {"callAbPath", R"(["a", "b"])"},
      {"callNaviteData", R"({"title": "ad"})"},
      {"hideNavite", ""},
      {"IconSetActive", "true"},
      {"callSHowPP", ""},
  };
  // Rows are equally likely, so the four callChannel rows make up 4 in 13 of the host answers.
  const auto& a = answers[Pick(static_cast<int>(sizeof answers / sizeof *answers))];
  ScriptStep s;
  s.kind = ScriptStep::Kind::Host;
  s.target = a[0];
  s.arg = a[1];
  return s;
}

std::vector<std::string> CheckFiles(const std::string& dataDir) {
  std::vector<std::string> problems;
  // Looks at the top level of the folder only, and throws if the folder cannot be opened.
  for (auto& e : std::filesystem::directory_iterator(dataDir)) {
    const std::string name = e.path().filename().string();
    if (name.find(".broken-") != std::string::npos) problems.push_back(name + ": a file was kept aside as unreadable");
    if (name.find(".tmp") != std::string::npos) problems.push_back(name + ": a temporary file was left behind");
  }
  game::PlayerDataSerializeable save;
  std::string why;
  if (!game::record_file::Read(dataDir + "/GameState.Gd", save, &why)) {
    problems.push_back("GameState.Gd: " + why);
  } else {
    // Levels are reported from 1, so a bad entry at index 0 reads as level 1.
    for (size_t i = 0; i < save.StarsList.size(); ++i)
      if (save.StarsList[i] < 0 || save.StarsList[i] > 3)
        problems.push_back("GameState.Gd: level " + std::to_string(i + 1) + " has " + std::to_string(save.StarsList[i]) +
                           " stars");
    if (save.PlayerGold < 0) problems.push_back("GameState.Gd: gold " + std::to_string(save.PlayerGold));
    if (save.PlayerCash < 0) problems.push_back("GameState.Gd: cash " + std::to_string(save.PlayerCash));
  }
  game::PromoDataSrialized promo;
  // The promotion file may be absent; the save above must read.
  if (engine::files::Exists(dataDir + "/Promodata.Gd") && !game::record_file::Read(dataDir + "/Promodata.Gd", promo, &why))
    problems.push_back("Promodata.Gd: " + why);
  // The capture has to exist before Reload, or a complaint logged while reading would be missed;
  // the test below depends on that message's wording.
  engine::Debug::Capture log;
  engine::PlayerPrefs::Reload();
  const int coins = engine::PlayerPrefs::GetInt("TarnoCoins"), brawns = engine::PlayerPrefs::GetInt("Brawns"),
            levels = engine::PlayerPrefs::GetInt("KestraLevels");
  if (log.Contains("Preferences file")) problems.push_back("prefs.json does not read cleanly");
  if (coins < 0) problems.push_back("coins " + std::to_string(coins));
  // Rewards may raise stamina above the refill cap of 10, never below zero or without end.
  if (brawns < 0 || brawns > 10000) problems.push_back("stamina " + std::to_string(brawns));
  if (levels < 0) problems.push_back("unlocked levels " + std::to_string(levels));
  return problems;
}

namespace {
// The key includes its colon and must start the line. The kernel gives kB, and stod skips the
// padding and stops at the unit, so "VmRSS: 204800 kB" gives 200. A missing key gives 0.
double StatusMB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
  return 0;
}
}  // namespace

double ResidentMB() { return StatusMB("VmRSS:"); }
double HeapInUseMB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }
double HeldMB() {
  // One snapshot, so both counters belong to the same moment.
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}
double KeptFreeMB() { return static_cast<double>(mallinfo2().fordblks) / (1024.0 * 1024.0); }
double TrimmedResidentMB() {
  ::malloc_trim(0);
  // Trimming changes the process itself, so untrimmed figures have to be sampled before this call.
  return ResidentMB();
}
double PeakResidentMB() { return StatusMB("VmHWM:"); }

}  // namespace soak
