// Scripted runs: a scenario of JSON lines played on the simulated clock, for automation and bug reports.
//
//   vaulter --headless --host scripted --data-dir /tmp/run --now "2024-05-01 12:00:00" --script flow.jsonl
//
// One step per line (blank lines and lines starting with # are skipped):
//   {"wait": 1.5}                       frames of 1/60 s until 1.5 s of frame time have passed (at most 86400 s)
//   {"wait": 30, "step": 0.1}           the same in frames of 0.1 s (1/60 to 0.16): fast-forwards a window run
//   {"click": "MainPanel.playBtn"}      press and release the element: a live component's type and its field,
//   {"click": "LevelPanel.levelButtons[2]"}   an element of an array field, or an object path
//   {"click": "Canvas/MainPanel/Form/PlayBtn"}  ("Canvas/..." — any active object by path)
//   {"click": "ShopPanel.skinItems[2].buyBtn"}  a field of an array element (a component or a struct), any depth
//   {"call": "SignPanel.BuSign", "args": [3]}  runs a listed operation (REFLECT_METHODS) of the live, active
//                                       component of that type; "args" (bool, numbers, strings) may be left out
//   {"key": "Escape"}                   the key goes down for one frame and up in the next
//   {"host": "callMsg", "arg": "ok"}    the host answers the game; one frame runs so the answer arrives
//   {"wall": 301}                       the wall clock jumps forward by 301 s (it also moves with frame time)
//   {"state": true}                     prints a state line
//   {"screenshot": "/tmp/hub.png"}      a PNG of the current frame (window runs only; skipped with a note headless)
//   {"autoplay": true}                  the built-in driver plays every run of the gameplay scene from now on
//                                       (false hands the car back)
//
// A state line is one JSON object: scene, panels (open panel names), timeScale, coins, brawns, levels,
// currentLevel, prefs (every preference with its value) and save (the save record as `vaulter-save dump` prints it),
// and from the gameplay scene: level (the level being played, 0 for free drive, null elsewhere), isGameOver,
// isPlayerWin, timerText (the race clock as the HUD shows it), health, position (the player car's, [x, y, z]),
// speed (the player car's, km/h), gates ([passed, total] of the level's gates), and car, skin, wear (the player car's
// number, 1-based, and the skin and wear numbers it shows, -1 for none); everywhere music (the resource path of the
// clip the music plays, null when silent) and volume (master volume);
// while the classic menus are live, menu (the screen shown) and subMenu (the open popup, or -1);
// and opponents (in the gameplay scene, a list of {"lap", "waypoint", "position"} per opponent of the level, else
// null) and place (the player's place in a race, null without one).
// With --host scripted every host call is printed as {"host_call": NAME, "arg": TEXT} and only the script answers.
// An unknown step, a malformed line, a click on a path that names no element, or a call of an unknown type or
// operation, with arguments that do not fit or with no live active component, and a host step naming a method the live
// receiver does not take ends the run with exit status 2 and a message naming the line. Lines are read within bounds
// (1 MB, nested 16 deep); a number no double holds is a malformed line naming its key.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/host_activity.h"
#include "engine/core/core.h"

namespace app {

struct ScriptStep {
  enum class Kind { Wait, Click, Key, Host, Wall, State, Screenshot, Autoplay, Call } kind = Kind::Wait;
  double seconds = 0;  // Wait, Wall
  double step = 0;     // Wait: seconds of one frame (0: 1/60 s)
  bool on = false;     // Autoplay
  std::string target;  // Click: element; Key: key name; Host: receiver method; Screenshot: file
  std::string arg;     // Host: the answer's text
  engine::Json args = engine::Json::array();  // Call: the operation's arguments
  int line = 0;        // 1-based line in the scenario, for messages
};

/// Reads a scenario. On a bad line returns nullopt and sets `error` to "<file>:<line>: <what>".
std::optional<std::vector<ScriptStep>> ParseScript(std::istream& in, const std::string& fileName, std::string* error);

/// What the runner needs from the main loop it runs in.
struct ScriptHooks {
  /// Runs one frame of `dt` seconds (input, game, drawing in a window). False ends the run (window closed).
  std::function<bool(double dt)> frame;
  /// Writes a PNG of the last frame; empty in headless runs.
  std::function<bool(const std::string& file, std::string* error)> screenshot;
  /// State and host-call lines go here (stdout by default); messages go to stderr.
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
};

/// The host of `--host scripted`: prints every call as a {"host_call": NAME, "arg": TEXT} line and never answers.
/// While it lives it replaces the host that was connected before, and puts that one back when it goes.
class PrintingHost : public engine::HostActivity {
 public:
  explicit PrintingHost(std::ostream& out, bool connect = true);
  ~PrintingHost() override;
  void Call(const std::string& method, const std::string& text) override;

 private:
  std::ostream& out_;
  engine::HostActivity* previous_ = nullptr;
};

/// The element a click step names: "Type.field", "Type.field[i]", "Type.field[i].field..." or an object path.
/// nullptr with `error` set when nothing live matches.
engine::GameObject* ResolveElement(const std::string& path, std::string* error);

/// Runs the operation a call step names ("Type.Method") with `args`. Empty on success, else why it could not run.
std::string CallOperation(const std::string& target, const engine::Json& args);

/// The state line (without the newline).
std::string StateLine();

/// Plays the steps; returns the exit status: 0 when every step ran, 2 for a step that cannot run.
int RunScript(const std::vector<ScriptStep>& steps, const ScriptHooks& hooks);

/// Reads the file and plays it (a PrintingHost is connected for the run when `scriptedHost` is set).
/// Returns the exit status (2 when the file cannot be read or has a bad line).
int RunScriptFile(const std::string& file, bool scriptedHost, const ScriptHooks& hooks);

}  // namespace app
