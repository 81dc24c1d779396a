// Vaulter engine — environment variables the game sets for its own process only.
//
// A few libraries are steered only through the environment, which they read when they start (the X input method
// reads its compose table when the window opens). The game sets such a variable first thing, before any thread
// exists (setting the environment is not safe beside threads that read it), and only when the player has not set
// it; a program the game starts (xdg-open, and the browser it opens) gets the environment without those.
#pragma once

#include <vector>

namespace engine::OwnEnvironment {

/// Sets `name` to `value` for this process unless it is set already. Call before any thread starts.
void Set(const char* name, const char* value);
/// The environment for a program the game starts (null-terminated, for posix_spawn): this process's, less what Set
/// added. The strings are the process's own: use it at once, before the environment changes.
std::vector<char*> ForChildren();

}  // namespace engine::OwnEnvironment
