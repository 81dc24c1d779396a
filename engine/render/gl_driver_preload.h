// Vaulter render — a head start for the OpenGL driver: its libraries loaded on a worker thread while the main
// thread starts the game.
//
// Opening the first GL window loads the driver, and with Mesa that is tens of megabytes of shared libraries (the
// driver and LLVM) to map and relocate: a quarter of the window's start-up, all of it on the main thread. Loaded
// ahead on a worker, with the flags the GL loader itself uses, the window finds them in memory while the main
// thread has read the first scenes and started the video subsystem in the meantime.
//
//   GlDriverPreload::Start();                 // first thing, in a start that will open a window
//   ... read scenes, run the first frames ...
//   auto window = Window::Open(...);          // waits for the preload to finish before it creates the context
//
// Only a head start: a library that is not there is skipped, and the window loads whatever its driver needs.
#pragma once

namespace engine {

namespace GlDriverPreload {
/// Starts the worker (once; later calls do nothing).
void Start();
/// Waits until the worker is done (at once when it never started). Window::Open calls it.
void Finish();
}  // namespace GlDriverPreload

}  // namespace engine
