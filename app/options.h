// The `vaulter` command line.
#pragma once

#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  double seconds = 0;            // 0: run until the game quits
  std::string scene;             // start in a named scene (Gallery, TestTrack)
  int level = 0;                 // start in the gameplay scene with this level
  std::string dataDir;           // persistent data folder
  std::string lang;              // "zh" or "en"
  bool autoplay = false;         // the built-in driver steers through the gates
  std::optional<unsigned> seed;  // random seed
  std::string screenshot;        // write a PNG of frame `frames` and exit
  int frames = 60;
  std::string hostVideo = "interactive";  // success | fail | interactive
  std::string host = "desktop";           // desktop | scripted
  std::string script;                     // scenario of JSON lines
  std::string now;                        // "YYYY-MM-DD HH:MM:SS": start of the simulated wall clock
  int width = 1280, height = 720;
};

/// Parses argv. Returns an exit code when the program should stop at once (--help: 0, bad flags: 2).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out);

}  // namespace app
