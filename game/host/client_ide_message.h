// Vaulter — the receiver of the host's answers.
//
// The host calls methods of the game object named "ClientIdeMessage" by name, each with one string; the engine
// delivers them as messages on the main thread between frames. This receiver resolves the callbacks that requests
// left behind (ClientIdeSystem writes the four slots), keeps the last channel configuration, and forwards the host's
// advertisement and operation commands to the components that show them.
//
// There is one live receiver; it survives scene loads, and a copy created by a later scene removes itself.
//
// Sections: callback slots · channel configuration · host-invoked methods · command targets
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/host/channel.h"
#include "game/host/channel_obj.h"

namespace game {

class ClientIdeMessage : public engine::Component {
 public:
  /// The one live receiver (empty before the first is created and after it is destroyed).
  static engine::Ref<ClientIdeMessage> Instance;

  /// Bounds on what a host can make the game hold: answers longer than this are refused unread, at most this many
  /// channel requests wait for answers (the oldest are dropped, with a log line, when a host never answers), and a
  /// failure text is logged up to this length.
  static constexpr size_t kMaxAnswerBytes = 256 * 1024;
  static constexpr size_t kMaxWaitingChannelRequests = 64;
  static constexpr size_t kMaxLoggedAnswer = 200;

  // ---- Callback slots (written by ClientIdeSystem's requests) ----
  /// Pending rewarded-video result; a new video request replaces it.
  std::function<void(bool)> Action;
  /// Pending channel requests, oldest first; one answer serves one request.
  std::deque<std::function<void(ChannelObj)>> ActionCh;
  /// Pending privacy-text request.
  std::function<void(std::string)> ActionString;
  /// Pending asset-bundle path request.
  std::function<void(std::vector<std::string>)> ActionAb;

  // ---- Last channel configuration ----
  Channel initChannel = Channel::Null;
  std::string mail;
  bool showMail = false;
  bool moreGames = false;
  bool ysclBtn = false;
  bool showAdIcon = false;
  bool showLogout = false;
  /// Survives the reset at creation, so the scene may set it; false otherwise until the host says.
  bool showExit = false;
  bool showSideCard = false;
  Platform platform = Platform::Null;
  int safeSize = 0;

  /// A fresh record of the current configuration.
  ChannelObj MakeChannelObj() const;

  void Awake() override;

  // ---- Host-invoked methods ----
  /// Video watched: resolves the pending video with true, unless `info` is empty (then the video keeps waiting).
  void callMsg(const std::string& info);
  /// Video refused or closed early: resolves the pending video with false.
  void callFail(const std::string& info);
  /// Channel configuration as a JSON object ("" repeats the last one); serves the oldest channel request.
  void callChannel(const std::string& info);
  /// Privacy policy text.
  void callYSVal(const std::string& text);
  /// Asset-bundle paths. Over the one-string call they travel as a JSON array of strings.
  void callAbPath(const std::string& paths);
  void callAbPath(const std::vector<std::string>& paths);
  void abMask(const std::string& val);
  void callAcceptOperate(const std::string& type);
  void callNaviteData(const std::string& ad);
  void hideNavite();
  void callIconNaviteData(const std::string& ad);
  void IconSetActive(const std::string& type);
  void hideIconNavite();
  void callSHowPP(const std::string& j);

  // ---- Command targets ----
  /// The components the host's advertisement and operation commands are meant for (native ad views, the ad mask,
  /// the operation handler, the privacy screen) register here while they are live. Each entry returns false, or is
  /// empty, when its component is not live; the receiver then ignores the command or logs what the host forgot.
  struct CommandTargets {
    std::function<bool(const std::string& val)> abMask;            // JADMask.Show
    std::function<bool(const std::string& type)> acceptOperate;    // JOperateFunction.AcceptOperate
    std::function<bool(const engine::Json& ad)> showNativeAD;      // ADCanvasInfo.showNativeAD (reads the record)
    std::function<bool()> closeNative;                             // ADCanvasInfo.onCallNativeClose
    std::function<bool(const engine::Json& ad)> showIconNativeAD;  // ADCanvasIconInfo.showNativeAD
    std::function<bool(bool active)> iconGroupActive;              // ADCanvasIconInfo.Icon_NativeGroup
    std::function<bool()> closeIconNative;                         // ADCanvasIconInfo.onCallNativeClose
    std::function<bool(bool jump)> privacyPolicy;                  // JPrivacyPolicy: openGame (jump) or showPPScene
  };
  static CommandTargets& Targets();

 private:
  void ResetConfiguration();
  /// Applies a non-empty channel answer key by key; false (logged with the key) when it fails part-way.
  bool ApplyChannelAnswer(const std::string& info);
  void ServeOldestChannelRequest();
};

}  // namespace game
