// Puts the game together: runtime, platform systems, host, first scene, and the main loop.
#pragma once

#include "app/options.h"

namespace app {

/// Runs the game until it quits, the window closes or --seconds pass; returns the exit status.
int RunGame(const Options& options);

}  // namespace app
