/*
 * Declares the program's flags and parses argv into an Options object. Flags are bound to fields,
 * so an absent flag leaves the value its field already had, and the checks refuse bad values
 * during the parse. The result is empty when the program should go on, and an exit status when it
 * should stop.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace app {

std::optional<int> ParseCommandLine(int argc, char** argv, Options& o) {
  CLI::App cli{"Vaulter: a stunt-driving game on floating tracks.", "vaulter"};
  cli.add_flag("--headless", o.headless, "Run without a window on the simulated clock, as fast as possible");
  cli.add_option("--seconds", o.seconds, "Stop after this many seconds of frame time")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", o.scene, "Start in a named scene (Gallery, TestTrack, ...)");
  // The range starts at 1, so the default 0 in Options keeps meaning that no level was asked for.
  cli.add_option("--level", o.level, "Start in the gameplay scene with level N")->check(CLI::Range(1, 99));
  cli.add_option("--data-dir", o.dataDir, "Folder for saves, preferences and the log (default $XDG_DATA_HOME/vaulter)");
  cli.add_option("--lang", o.lang, "Language of the game's texts")->check(CLI::IsMember({"zh", "en"}));
  cli.add_flag("--autoplay", o.autoplay, "A built-in driver steers the car through the gates");
  cli.add_option("--seed", o.seed, "Seed of the random numbers");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of frame --frames and exit");
  cli.add_option("--frames", o.frames, "Frame of the screenshot (default 60)")->check(CLI::PositiveNumber);
  cli.add_option("--host-video", o.hostVideo, "How the desktop host answers rewarded videos")
      ->check(CLI::IsMember({"success", "fail", "interactive"}));
  cli.add_option("--host", o.host, "desktop: the embedded host app; scripted: host calls are printed and only the "
                                   "script answers")
      ->check(CLI::IsMember({"desktop", "scripted"}));
  cli.add_option("--script", o.script, "Run a scenario of JSON lines (see README.md)");
  cli.add_option("--now", o.now, "Start of the wall clock, \"YYYY-MM-DD HH:MM:SS\"");
  cli.add_option("--width", o.width, "Window width")->check(CLI::Range(320, 7680));
  cli.add_option("--height", o.height, "Window height")->check(CLI::Range(240, 4320));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help as well, so this path is not just for errors: exit prints the help
    // or the message and returns 0 for help. Nonzero codes are folded into 2.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  return std::nullopt;
}

}  // namespace app
