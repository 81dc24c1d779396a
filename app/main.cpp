// vaulter: the game. See --help.
#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto exit = app::ParseCommandLine(argc, argv, options)) return *exit;
  return app::RunGame(options);
}
