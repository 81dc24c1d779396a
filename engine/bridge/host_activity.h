// Vaulter engine — the bridge to the host application.
//
// On the phone the game runs inside a host app that owns videos, advertisements, dialogs and the channel
// configuration. The game talks to it in two directions, each with one string per call:
//   · out: HostActivity::Current()->Call("ADShowVideo", "Coins") invokes a host method by name;
//   · back: the host answers with HostActivity::SendToGame("callMsg", "ok"), which queues a message for the game
//     object named "ClientIdeMessage"; the next frame delivers it on the main thread.
// Desktop builds plug in their own host (hostapp::DesktopHost); tests use ScriptedHost (scripted_host.h).
//
// Sections: HostCallError · HostActivity
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// ---- HostCallError ----------------------------------------------------------------------------------------------
/// The host has no method of that name, or no host is connected at all. Reaches the caller of the host call.
struct HostCallError : std::runtime_error {
  HostCallError(const std::string& method, const std::string& why)
      : std::runtime_error("host call \"" + method + "\" failed: " + why), method_(method) {}
  const std::string& method() const { return method_; }

 private:
  std::string method_;
};

// ---- HostActivity -----------------------------------------------------------------------------------------------
/// The host app as the game sees it: a set of public methods taking one string.
class HostActivity {
 public:
  virtual ~HostActivity();

  /// Invokes the host method `method` with `text`. Synchronous; the host answers later through SendToGame.
  /// Throws HostCallError when the host has no such method.
  virtual void Call(const std::string& method, const std::string& text) = 0;

  /// The host of this process, or nullptr when none is connected. Not owned.
  static HostActivity* Current();
  /// Connects `host` (nullptr disconnects). The caller keeps ownership and must disconnect before destroying it
  /// (ScriptedHost does this itself).
  static void SetCurrent(HostActivity* host);
  /// Calls `method` on the current host; throws HostCallError when no host is connected or it lacks the method.
  static void CallCurrent(const std::string& method, const std::string& text);

  /// Name of the game object that receives the host's answers.
  static constexpr const char* kReceiverName = "ClientIdeMessage";
  /// The way back: queues `method(text)` for the receiver object; delivered at the start of the next frame.
  static void SendToGame(const std::string& method, const std::string& text);
};

}  // namespace engine
