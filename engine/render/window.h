// Vaulter render — the game window: SDL2 with an OpenGL 3.3 core context (through libepoxy).
//
// The window owns the GL context the RenderSystem and the UI draw with, feeds the engine's input facade from SDL
// events (keyboard, mouse, touch, game controllers, screen size) and shows frames. It is resizable, synchronised to
// the display (vsync), asks for 4× multisampling and falls back to none (software renderers such as Mesa's llvmpipe
// get none: it would cost them more than the rest of the frame; VAULTER_MSAA=0/2/4/8 overrides the choice).
// F11 toggles fullscreen and F3 a frame-time overlay (bars of the last frames against the 16.7 ms budget, with the
// renderer's counts).
//
// The main loop, as the app runs it:
//   auto window = Window::Open(1280, 720, "Vaulter", &error);   // nullptr (and error) without a display
//   Runtime::Current().System<RenderSystem>();
//   FramePacer pacer(window->refreshRate());
//   while (window->PollEvents()) {        // false once the window was closed
//     runtime.RunFrame(dt);               // the frame draws in step 7 (RenderSystem, then the UI)
//     if (wantShot) window->SaveScreenshot(path);   // the picture just drawn, before it is shown
//     window->Present();
//     pacer.Pace();                       // no faster than the display where vsync does not hold frames back
//   }
//
// Only one window exists at a time.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;

namespace engine {

class Window {
 public:
  /// For a run that will open the window, first thing (before any thread starts): the X input method then reads no
  /// compose table when the window opens (20-35 ms of the window's start, parsed on the main thread). The game has
  /// no text entry and reads keys as key codes, which composing does not touch. A compose file the player names
  /// (XCOMPOSEFILE) is kept, and programs the game starts get the environment as it was (OwnEnvironment).
  static void PrepareProcess();
  /// Opens the window and makes its GL context current. nullptr, with the reason in `error`, when there is no
  /// display or no OpenGL 3.3.
  static std::unique_ptr<Window> Open(int width, int height, const std::string& title, std::string* error);
  /// The open window, or nullptr.
  static Window* Current();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles pending SDL events and feeds Input (keys, mouse with the origin at the bottom-left, touches, gamepad
  /// buttons as Joystick* keys and axes, screen size). False once the window has been closed.
  bool PollEvents();
  /// Shows the frame drawn since the last Present (with the overlay on top when it is on) and measures frame time.
  void Present();

  /// Size of the drawable area in pixels (what the renderer draws into).
  Vector2 size() const;
  /// Writes the frame drawn so far (the back buffer, read before Present) as a PNG; false with a logged reason.
  bool SaveScreenshot(const std::string& pngPath);
  /// Takes a screenshot at the next Present, before the overlay is drawn (for game code that cannot time it).
  void RequestScreenshot(const std::string& pngPath);

  void SetVsync(bool on);
  bool fullscreen() const;
  void SetFullscreen(bool on);
  bool overlayVisible() const;
  void SetOverlayVisible(bool on);
  /// Multisample count of the framebuffer (0 when multisampling was not available).
  int samples() const;
  /// Seconds between the last two Presents.
  float lastFrameSeconds() const;
  /// Frames a second the window's display shows (60 when the display does not say).
  double refreshRate() const;
  SDL_Window* sdlWindow() const;

  struct Impl;

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
