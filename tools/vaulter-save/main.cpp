// vaulter-save: inspect, check and write the game's .Gd save files.
//
//   vaulter-save dump FILE           print the file as JSON
//   vaulter-save write FILE < JSON   write the file from JSON on standard input
//   vaulter-save check FILE          exit 0 only for a save or promotion record the game can read
//
// Bad input gets one line on standard error and exit status 2.
#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/vaulter-save/save_tool.h"

int main(int argc, char** argv) {
  CLI::App app{"Inspect, check and write Vaulter's .Gd save files (GameState.Gd, Promodata.Gd)", "vaulter-save"};
  app.require_subcommand(1);
  std::string file;
  CLI::App* dump = app.add_subcommand("dump", "Print a save or promotion file as JSON");
  dump->add_option("FILE", file, "the .Gd file")->required();
  CLI::App* write = app.add_subcommand("write", "Write FILE from the JSON on standard input (as dump prints it)");
  write->add_option("FILE", file, "the .Gd file to replace")->required();
  CLI::App* check = app.add_subcommand("check", "Exit 0 only when FILE is a save or promotion record the game reads");
  check->add_option("FILE", file, "the .Gd file")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "vaulter-save: " << e.what() << " (see vaulter-save --help)\n";
    return 2;
  }
  if (dump->parsed()) return vaulter_save::Dump(file, std::cout, std::cerr);
  if (write->parsed()) return vaulter_save::Write(file, std::cin, std::cerr);
  return vaulter_save::Check(file, std::cout, std::cerr);
}
