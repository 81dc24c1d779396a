// Vaulter — requests to the host application.
//
// Everything the game asks of the host goes through Control: a method name, at most one string parameter, and, for
// requests the host answers, a callback. The callback's type picks where it waits for the answer:
//
//   ClientIdeSystem::Control(ClientIde::Native, "101");                      // placement, no answer
//   ClientIdeSystem::Control(ClientIde::Video, "Coins", true,                // rewarded video, test form:
//                            [self = Ref<MyPanel>(this)](bool ok) {          //   sends "TestADShowVideo"
//                              if (!self) return;                            // the panel may be gone by then
//                              if (ok) Grant(); else AdShow::AdAlert(...);
//                            });
//   ClientIdeSystem::Control(ClientIde::ChannelInfo, [](ChannelObj c) {...}); // channel configuration
//   ClientIdeSystem::Control(ClientIde::ReqOperate, 3);                      // index sent as "3"
//
// Callbacks run later, on the main thread, when the host's answer arrives at ClientIdeMessage. A video callback runs
// at most once, and a new video request replaces one still waiting. Channel requests are served oldest first.
// A host without the named method throws engine::HostCallError out of Control; the callback stays in its slot.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <vector>

#include "game/host/channel_obj.h"

namespace game {

class ClientIdeSystem {
 public:
  using BoolCallback = std::function<void(bool)>;
  using ChannelCallback = std::function<void(ChannelObj)>;
  using PathsCallback = std::function<void(std::vector<std::string>)>;
  using TextCallback = std::function<void(std::string)>;

  // ---- The host call ----
  /// Invokes the host method `name` with `parameter`. Throws engine::HostCallError when it cannot.
  static void ClientCell(const std::string& name, const std::string& parameter);

  // ---- Request primitives: log, leave the callback in the receiver, call the host ----
  /// Keeps `callback` (or empties the video slot when it is empty) only for "ADShowVideo" and "TestADShowVideo".
  static void IS_VESTA_CLIENT(const std::string& name, const std::string& parameter, BoolCallback callback);
  /// Queues `callback` behind the channel requests already waiting.
  static void IS_VESTA_CLIENT_CHANNEL(const std::string& name, const std::string& parameter, ChannelCallback callback);
  static void IS_VESTA_AB_PATH(const std::string& name, const std::string& parameter, PathsCallback callback);
  /// Sends `name` with an empty parameter.
  static void Is_VESTA_RPK_YSVAL(const std::string& name, TextCallback callback);

  // ---- Control: the overloads callers use ----
  // (bool and int are exact-match templates so that a lambda or a string literal never slips into them.)
  static void Control(const std::string& name) { IS_VESTA_CLIENT(name, "", nullptr); }
  static void Control(const std::string& name, std::same_as<bool> auto test) {
    IS_VESTA_CLIENT(TestForm(name, test), "", nullptr);
  }
  static void Control(const std::string& name, const std::string& parameter) { IS_VESTA_CLIENT(name, parameter, nullptr); }
  static void Control(const std::string& name, const std::string& parameter, std::same_as<bool> auto test) {
    IS_VESTA_CLIENT(TestForm(name, test), parameter, nullptr);
  }
  static void Control(const std::string& name, std::same_as<int> auto index) {
    IS_VESTA_CLIENT(name, std::to_string(index), nullptr);
  }
  static void Control(const std::string& name, const std::string& parameter, BoolCallback callback) {
    IS_VESTA_CLIENT(name, parameter, std::move(callback));
  }
  static void Control(const std::string& name, const std::string& parameter, std::same_as<bool> auto test,
                      BoolCallback callback) {
    IS_VESTA_CLIENT(TestForm(name, test), parameter, std::move(callback));
  }
  static void Control(const std::string& name, ChannelCallback callback) {
    IS_VESTA_CLIENT_CHANNEL(name, "", std::move(callback));
  }
  static void Control(const std::string& name, const std::string& parameter, ChannelCallback callback) {
    IS_VESTA_CLIENT_CHANNEL(name, parameter, std::move(callback));
  }
  static void Control(const std::string& name, PathsCallback callback) { IS_VESTA_AB_PATH(name, "", std::move(callback)); }
  static void Control(const std::string& name, TextCallback callback) { Is_VESTA_RPK_YSVAL(name, std::move(callback)); }

  /// The test form of a name: "Test" + name when `test` is true ("ADShowVideo" → "TestADShowVideo").
  static std::string TestForm(const std::string& name, bool test) { return test ? "Test" + name : name; }
};

}  // namespace game
