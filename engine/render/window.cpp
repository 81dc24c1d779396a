/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL events into calls on the static
 * Input facade and shows finished frames. Open fills the private Impl, sometimes making window and
 * context a second time to get the multisampling that suits the driver, then registers the result
 * in g_current, which makes a further Open fail until that window is destroyed. From then on a
 * frame runs as PollEvents, the drawing done elsewhere, then Present, which swaps the buffers and
 * times the frame. Screenshots read the back buffer, so they have to come before that swap. The
 * destructor releases GPU objects while the context still exists, then the context, the window and
 * SDL's subsystems.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/core/input.h"
#include "engine/core/own_environment.h"
#include "engine/core/runtime.h"
#include "engine/render/frame_overlay.h"
#include "engine/render/gl_driver_preload.h"
#include "engine/render/image_io.h"
#include "engine/render/key_map.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
// Does not own the window: the caller of Open holds the unique_ptr. Set as the last step of a
// successful Open and cleared by the destructor, so a failed Open leaves it null and can be tried
// again.
Window* g_current = nullptr;
// SDL counts the starts of a subsystem, so the same mask goes to SDL_InitSubSystem and to
// SDL_QuitSubSystem, on the failure paths of Open as well as in the destructor.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
}  // namespace

// Per-window state, filled by Open and then used by the public methods. The raw SDL pointers are
// owned here but have no deleter of their own; ~Window closes them in the order they need.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // The count the driver granted, read back after the context was made, which can differ from the
  // count asked for.
  int samples = 0;
  bool overlay = false;
  bool fullscreen = false;
  FrameOverlay frameOverlay;
  // Performance counter ticks, not seconds; Present divides by the counter's frequency.
  Uint64 lastPresent = 0;
  float lastFrame = 0;
  // Path of a screenshot to take at the next Present; empty means none is waiting.
  std::string pendingShot;
  // Keyed by instance id, because the device index SDL also uses can change as devices come and
  // go. The handles are owned and closed by CloseController or ~Window.
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  std::map<SDL_FingerID, Touch> touches;
  // Next small id to hand to a new finger. SDL's own finger ids can be arbitrary large numbers, so
  // fingerIds maps them to 0, 1, 2 and so on for the game.
  int nextFingerId = 0;
  std::map<SDL_FingerID, int> fingerIds;

  Vector2 Drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  /// Window coordinates (origin top-left, in window units) to drawable pixels with the origin at the bottom-left.
  Vector2 ToPixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    Vector2 d = Drawable();
    // The scale is above 1 on high-DPI displays, where a window unit covers several pixels. With a
    // 1280x720 window and a 2560x1440 drawable, (100, 50) becomes x = 100 * 2 = 200 and y = 1440 -
    // 50 * 2 = 1340. A window size of 0 gives scale 1 instead of a division by zero.
    float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1.0f, sy = wh > 0 ? d.y / static_cast<float>(wh) : 1.0f;
    return {x * sx, d.y - y * sy};
  }
  // Takes a device index, as SDL_NumJoysticks counts them and the added event carries them.
  // Joysticks without a gamepad mapping are skipped, and one that fails to open is ignored without
  // an error.
  void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (controllers.count(id)) {
      SDL_GameControllerClose(c);  // already open (the added event repeats controllers present at start)
      return;
    }
    controllers[id] = c;
    Input::SetGamepadConnected(true);
  }
  // Takes an instance id, which is what the removed event carries, and ignores ids that were not
  // opened. When the last controller goes, the axes are set to 0 so that a stick tilted at that
  // moment does not keep steering.
  void CloseController(SDL_JoystickID id) {
    auto it = controllers.find(id);
    if (it == controllers.end()) return;
    SDL_GameControllerClose(it->second);
    controllers.erase(it);
    if (controllers.empty()) {
      Input::SetGamepadConnected(false);
      for (const char* axis : {"LeftX", "LeftY", "RightX", "RightY", "TriggerL", "TriggerR"})
        Input::SetGamepadAxis(axis, 0);
    }
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window* Window::Current() { return g_current; }

void Window::PrepareProcess() { OwnEnvironment::Set("XCOMPOSEFILE", "/dev/null"); }

std::unique_ptr<Window> Window::Open(int width, int height, const std::string& title, std::string* error) {
  // Callers may pass a null `error`; the reason is then dropped and nullptr alone tells of the
  // failure.
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = why;
    return nullptr;
  };
  if (g_current) return fail("a window is already open");
  if (SDL_InitSubSystem(kSubsystems) != 0) return fail(std::string("SDL video could not start: ") + SDL_GetError());

  // The GL libraries the worker of GlDriverPreload is loading (if any) are the next thing needed.
  GlDriverPreload::Finish();
  auto impl = std::make_unique<Impl>();
  // 4× multisampling when the driver has it, none otherwise. Software renderers (Mesa's llvmpipe, as under Xvfb)
  // get none: there it costs more than the whole rest of the frame. VAULTER_MSAA (0, 2, 4, 8) overrides both.
  auto create = [&](int samples) {
    // Attributes are global to SDL and are read when the window is created, so they are reset and
    // set in full before each attempt. Otherwise a retry without multisampling could inherit
    // values from the attempt before it.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the UI clips scroll views with the stencil
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) return false;
    impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context) return true;
    // A window without a context is no use, so it goes at once. On failure both pointers are null,
    // which lets the next attempt start fresh and lets the check after the attempts see what
    // happened.
    SDL_DestroyWindow(impl->window);
    impl->window = nullptr;
    return false;
  };
  // The context goes before the window it was made for. Nulling both matters: if the attempt that
  // follows fails too, the check below must not find stale pointers.
  auto destroy = [&] {
    SDL_GL_DeleteContext(impl->context);
    SDL_DestroyWindow(impl->window);
    impl->context = nullptr;
    impl->window = nullptr;
  };
  const char* msaaEnv = std::getenv("VAULTER_MSAA");
  // The first window is made without multisampling: a software renderer (the likelier case on the machines this
  // game meets without a GPU driver) then needs no second window and context, which would cost it about 0.2 s of
  // start-up. A hardware driver is remembered in the data folder and gets 4× from the next start on; at its first
  // start it makes the window again at once, which a GPU does in a few milliseconds.
  const std::string hardwareNote = Application::persistentDataPath() + "/hardware-gl";
  // Passing an error_code keeps these filesystem calls from throwing; a missing file or a failed
  // removal is simply ignored.
  std::error_code ec;
  std::filesystem::remove(Application::persistentDataPath() + "/software-gl", ec);  // the older hint, now implied
  // With VAULTER_MSAA set this is false, and the block below is skipped too, so an override
  // neither reads nor changes the stored hint.
  const bool knownHardware = !msaaEnv && std::filesystem::exists(hardwareNote, ec);
  // The override is clamped to 0 … 16: 32 becomes 16, and text that is no number counts as 0.
  // Without it the choice is 4 after a hardware start and 0 otherwise.
  int wanted = msaaEnv ? std::clamp(std::atoi(msaaEnv), 0, 16) : (knownHardware ? 4 : 0);
  // A refused multisample count is retried with 0. If 0 itself was refused there is no second try,
  // as it would ask for the same thing again.
  bool created = create(wanted) || (wanted > 0 && create(0));
  if (created && !msaaEnv) {
    // glGetString answers for the current context, so that has to be set before the renderer's
    // name can be read.
    SDL_GL_MakeCurrent(impl->window, impl->context);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string r = renderer ? renderer : "";
    const bool software = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos;
    if (!software && !knownHardware) {
      // Only a hint: a note that cannot be written costs the second window again next time, nothing else.
      std::filesystem::create_directories(Application::persistentDataPath(), ec);
      files::WriteAtomic(hardwareNote, r + "\n");
      destroy();
      created = create(4) || create(0);
    } else if (software && knownHardware) {
      std::filesystem::remove(hardwareNote, ec);  // the driver is a software one now: no multisampling from here on
      destroy();
      created = create(0);
    }
  }
  if (!impl->window || !impl->context) {
    // The text is built before SDL shuts down, while SDL_GetError still describes the failed
    // attempt.
    std::string why = std::string("no window with OpenGL 3.3 core: ") + SDL_GetError();
    SDL_QuitSubSystem(kSubsystems);
    return fail(why);
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  if (epoxy_gl_version() < 33) {
    SDL_GL_DeleteContext(impl->context);
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(kSubsystems);
    return fail("the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) + ", 3.3 is needed");
  }
  int buffers = 0;
  // Asks what the context really has, since the attributes set earlier were requests. Samples stay
  // 0 when there is no multisample buffer.
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  if (buffers) SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &impl->samples);
  if (impl->samples > 0) glEnable(GL_MULTISAMPLE);
  SDL_GL_SetSwapInterval(1);
  // Tells holders of GPU objects that a context exists to free them into; ~Window takes this back
  // before deleting the context.
  render_detail::SetContextAlive(true);

  for (int i = 0; i < SDL_NumJoysticks(); ++i) impl->OpenController(i);
  Input::SetScreenSize(impl->Drawable());
  // Starts the clock here, so the first Present measures the time since opening and not since
  // counter value 0.
  impl->lastPresent = SDL_GetPerformanceCounter();
  Debug::Log("Window " + std::to_string(width) + "x" + std::to_string(height) + ", OpenGL " +
             reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
             (impl->samples ? ", " + std::to_string(impl->samples) + "x multisampling" : ", no multisampling"));

  std::unique_ptr<Window> w(new Window(std::move(impl)));
  g_current = w.get();
  return w;
}

// The order matters. The overlay's GPU objects need a current context to be released, the alive
// flag must drop before the context does, and the context is deleted before its window.
Window::~Window() {
  if (g_current == this) g_current = nullptr;
  for (auto& [id, c] : impl_->controllers) SDL_GameControllerClose(c);
  impl_->controllers.clear();
  if (impl_->context) {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    impl_->frameOverlay.Release();
  }
  // Whatever still holds GPU objects (a RenderSystem outliving the window) must not free them into a dead context.
  render_detail::SetContextAlive(false);
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(kSubsystems);
}

// Runs in three steps: age the touches of the last frame, drain SDL's queue into Input and the
// touch map, then publish touches and screen size. A close request does not stop the draining, so
// events behind it still reach Input before false is returned.
bool Window::PollEvents() {
  Impl& im = *impl_;
  bool open = true;
  // Touches that ended last frame are gone; the rest stand still until an event moves them.
  for (auto it = im.touches.begin(); it != im.touches.end();) {
    if (it->second.phase == Touch::Phase::Ended || it->second.phase == Touch::Phase::Canceled) {
      im.fingerIds.erase(it->first);
      it = im.touches.erase(it);
    } else {
      it->second.phase = Touch::Phase::Stationary;
      ++it;
    }
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::Reset();  // no key stays stuck down
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        // Key repeats are left out, so holding F11 or F3 switches once and not back and forth.
        if (down && !e.key.repeat) {
          if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!im.fullscreen);
          if (e.key.keysym.sym == SDLK_F3) im.overlay = !im.overlay;
        }
        if (e.key.repeat) break;
        KeyCode k = KeyCodeFromSdlKey(e.key.keysym.sym);
        if (k != KeyCode::None) Input::SetKey(k, down);
        break;
      }
      case SDL_MOUSEWHEEL:
        Input::AddMouseScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events already
        Input::SetMousePosition(im.ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a touch must not press twice
        // Input's numbering is 0 left, 1 right, 2 middle. Other buttons give -1: they still update
        // the pointer position but press nothing.
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        // The position is set before the button, so a click is seen where it happened even without
        // a motion event just before it.
        Input::SetMousePosition(im.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        if (b >= 0) Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vector2 d = im.Drawable();
        // SDL gives finger positions as fractions of the window from the top-left. On a drawable
        // 1000 pixels high, y = 0.25 becomes (1 - 0.25) * 1000 = 750 from the bottom.
        Vector2 p{e.tfinger.x * d.x, (1.0f - e.tfinger.y) * d.y};
        auto idIt = im.fingerIds.find(e.tfinger.fingerId);
        // Ids are not reused while a touch remains: with fingers 0 and 1 down, lifting 0 and
        // pressing again gives 2.
        if (idIt == im.fingerIds.end()) idIt = im.fingerIds.emplace(e.tfinger.fingerId, im.nextFingerId++).first;
        Touch& t = im.touches[e.tfinger.fingerId];
        t.fingerId = idIt->second;
        t.position = p;
        // A move that arrives in the same poll as the press keeps the phase Began; otherwise the
        // game would see Moved and miss that the touch started.
        t.phase = e.type == SDL_FINGERDOWN ? Touch::Phase::Began
                  : e.type == SDL_FINGERUP ? Touch::Phase::Ended
                                           : (t.phase == Touch::Phase::Began ? Touch::Phase::Began : Touch::Phase::Moved);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: im.OpenController(e.cdevice.which); break;
      // Here `which` is an instance id, while in the added event above it is a device index; the
      // two must not be swapped.
      case SDL_CONTROLLERDEVICEREMOVED: im.CloseController(e.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        KeyCode k = KeyCodeFromSdlButton(e.cbutton.button);
        if (k != KeyCode::None) Input::SetKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        if (const char* axis = GamepadAxisFromSdl(e.caxis.axis))
          Input::SetGamepadAxis(axis, GamepadAxisValue(e.caxis.axis, e.caxis.value));
        break;
      default: break;
    }
  }
  std::vector<Touch> list;
  list.reserve(im.touches.size());
  for (auto& [id, t] : im.touches) list.push_back(t);
  Input::SetTouches(std::move(list));
  // A touch that ended in this poll is still in the map so the game can see its end. The numbering
  // therefore restarts at 0 in a later poll, once that entry has been erased.
  if (im.touches.empty()) im.nextFingerId = 0;
  Input::SetScreenSize(im.Drawable());
  return open;
}

// Screenshot, overlay, swap, timing, in that order: the picture is read before the overlay covers
// it and before the swap gives the back buffer away.
void Window::Present() {
  Impl& im = *impl_;
  if (!im.pendingShot.empty()) {
    SaveScreenshot(im.pendingShot);
    // Cleared whether or not saving worked, so a path that cannot be written is tried once and not
    // at each frame.
    im.pendingShot.clear();
  }
  if (im.overlay) {
    Vector2 d = im.Drawable();
    // Stays empty when there is no runtime or no RenderSystem; the overlay is then drawn without
    // renderer counts.
    std::string extra;
    if (Runtime* rt = Runtime::CurrentOrNull())
      if (RenderSystem* rs = rt->FindSystem<RenderSystem>()) {
        const auto& s = rs->stats();
        extra = "draws " + std::to_string(s.drawCalls) + "  meshes " + std::to_string(s.meshesDrawn) + "  culled " +
                std::to_string(s.meshesCulled) + "\nshadow draws " + std::to_string(s.shadowDrawCalls) +
                "  casters " + std::to_string(s.shadowCasters) + "  particles " + std::to_string(s.particles);
      }
    im.frameOverlay.Draw(static_cast<int>(d.x), static_cast<int>(d.y), extra);
  }
  SDL_GL_SwapWindow(im.window);
  Uint64 now = SDL_GetPerformanceCounter();
  // The tick difference is divided in double and narrowed last. At 1,000,000,000 ticks a second,
  // 16,700,000 ticks give 0.0167 s. The value covers the whole loop between two swaps, including
  // waiting for the display.
  im.lastFrame = static_cast<float>(static_cast<double>(now - im.lastPresent) /
                                    static_cast<double>(SDL_GetPerformanceFrequency()));
  im.lastPresent = now;
  // Recorded after the swap, so the overlay drawn above does not yet contain the frame it sits on.
  im.frameOverlay.Record(im.lastFrame);
}

Vector2 Window::size() const { return impl_->Drawable(); }

// Needs the window's context to be current. It leaves framebuffer 0 bound for reading, so code
// that reads from another framebuffer afterwards has to bind it again.
bool Window::SaveScreenshot(const std::string& pngPath) {
  Vector2 d = impl_->Drawable();
  Image img;
  img.width = static_cast<int>(d.x);
  img.height = static_cast<int>(d.y);
  if (img.empty()) {
    Debug::LogError("Screenshot " + pngPath + ": the window has no size");
    return false;
  }
  std::vector<uint8_t> raw(static_cast<size_t>(img.width) * img.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // Back to GL's default, so later reads that count on it are not affected.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL rows start at the bottom; PNG rows at the top. The picture is opaque whatever alpha the frame left.
  img.rgba.resize(raw.size());
  size_t row = static_cast<size_t>(img.width) * 4;
  // Copies whole rows in reverse: in a picture 720 high, PNG row 0 comes from GL row 719.
  for (int y = 0; y < img.height; ++y) {
    std::memcpy(img.rgba.data() + static_cast<size_t>(y) * row,
                raw.data() + static_cast<size_t>(img.height - 1 - y) * row, row);
  }
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  std::string error;
  if (!WritePng(pngPath, img, &error)) {
    Debug::LogError("Screenshot not saved: " + error);
    return false;
  }
  return true;
}

// Holds one path: a second request before the next Present replaces the first, and an empty path
// cancels it.
void Window::RequestScreenshot(const std::string& pngPath) { impl_->pendingShot = pngPath; }

void Window::SetVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

bool Window::fullscreen() const { return impl_->fullscreen; }

void Window::SetFullscreen(bool on) {
  // The flag follows what SDL accepted, so after a refusal fullscreen() still tells the real state
  // and the next F11 tries the same switch again. The desktop variant keeps the display's
  // resolution.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
  else Debug::LogWarning(std::string("Fullscreen switch refused: ") + SDL_GetError());
}

bool Window::overlayVisible() const { return impl_->overlay; }
void Window::SetOverlayVisible(bool on) { impl_->overlay = on; }
int Window::samples() const { return impl_->samples; }
float Window::lastFrameSeconds() const { return impl_->lastFrame; }

double Window::refreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}
SDL_Window* Window::sdlWindow() const { return impl_->window; }

}  // namespace engine
