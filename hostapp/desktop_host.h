// Vaulter desktop host — the host application of the desktop game.
//
// The game was made to run inside a phone app that owns videos, advertisements, dialogs and the channel
// configuration. DesktopHost plays that part on the desktop, talking to the game only through host calls and the
// messages it sends back to "ClientIdeMessage", exactly as the phone's host does:
//
//   · rewarded videos ("ADShowVideo", "TestADShowVideo"): an overlay with a countdown of about five seconds; watched
//     to the end it answers "callMsg", closed early "callFail". --host-video success|fail answer at once instead;
//   · alerts ("ADShowAlert", "ADShowTost"): toasts at the bottom of the screen;
//   · the quit request ("ADShowQuit"): a confirmation dialog; "Quit" ends the game;
//   · the privacy policy ("YinSiZhengCe"): a text window; its text ("YinSiZhengCeVal") is answered with "callYSVal";
//   · the channel configuration ("onChannelInfo"): answered with "callChannel" from host.json (host_config.h);
//   · the moments the game announces ("onReqOperate") are answered now and then with an offer (operation_offers.h);
//   · "onReady" is acknowledged (and, in a window, answered with the consent request "callSHowPP");
//   · "onAbPath" is answered with the bundles of the data folder (host_bundles.h);
//   · native adverts of its own after the hub's placements, pictures over loopback HTTP (house_ads.h);
//   · the back key closes the host's topmost screen first (host_back_key.h);
//   · every other call of the host's vocabulary is logged. A name outside the vocabulary throws engine::HostCallError, as a real host without the method would.
//
// The screens are UI objects on the host's own canvas (sortingOrder 1000, above every game panel), made when first
// needed in the current Runtime and kept across scene loads.
//
//   hostapp::DesktopHost host({.video = hostapp::VideoMode::Interactive});   // connects itself
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/host_activity.h"
#include "engine/core/core.h"
#include "hostapp/host_config.h"
#include "hostapp/operation_offers.h"

namespace hostapp {

class VideoOverlay;
class Toast;
class HouseAds;

enum class VideoMode { Success, Fail, Interactive };
/// "success", "fail", "interactive"; nullopt for anything else.
std::optional<VideoMode> ParseVideoMode(const std::string& text);

class DesktopHost : public engine::HostActivity {
 public:
  struct Settings {
    VideoMode video = VideoMode::Interactive;
    /// Length of an interactive video, seconds of real time.
    float videoSeconds = 5.0f;
    /// Channel configuration file; empty: DefaultConfigPath().
    std::string configPath;
    /// Connect as HostActivity::Current() on construction (and disconnect on destruction).
    bool connect = true;
    /// Ask the game for the player's privacy consent when it is ready ("callSHowPP"); off where nobody could
    /// answer (headless runs).
    bool askConsent = false;
    /// Send house adverts after the hub's placements (house_ads.h).
    bool houseAds = true;
  };

  explicit DesktopHost(Settings settings);
  DesktopHost() : DesktopHost(Settings{}) {}
  ~DesktopHost() override;

  void Call(const std::string& method, const std::string& text) override;

  const HostConfig& config() const { return config_; }
  /// What went wrong reading the configuration file (empty when it was fine or absent).
  const std::vector<std::string>& configProblems() const { return configProblems_; }
  /// True once the game said "onReady".
  bool gameReady() const { return ready_; }
  /// The offers it sends on its own after the game's announcements.
  const OperationOffers& offers() const { return offers_; }
  /// The host's native adverts (nullptr when switched off).
  HouseAds* houseAds() const { return houseAds_.get(); }

  // ---- What the host shows (tests and scripted runs look at it and press its buttons) ----
  bool videoPlaying() const;
  float videoSecondsLeft() const;
  /// The close button of the video.
  void CloseVideo();
  /// Texts of the toasts on screen, oldest first.
  std::vector<std::string> toasts() const;
  bool quitDialogOpen() const;
  /// The quit dialog's buttons: true quits the game, false closes the dialog.
  void AnswerQuit(bool quit);
  bool privacyWindowOpen() const;
  void ClosePrivacy();
  /// The back key: closes the host screen drawn on top (video, quit dialog, privacy window) as its own button does;
  /// false when none is open.
  bool CloseTopmost();
  /// The host's canvas in the current Runtime (made if needed).
  engine::GameObject& Canvas();

  /// The privacy policy the desktop host shows and hands to the game, in the system's language.
  static std::string PrivacyText();
  /// Every method name the host understands.
  static bool KnowsMethod(const std::string& method);

 private:
  void StartVideo(const std::string& rewardType);
  void ShowToast(const std::string& text);
  void ShowQuitDialog();
  void ShowPrivacyWindow();
  void LayoutToasts();

  Settings settings_;
  HostConfig config_;
  std::vector<std::string> configProblems_;
  OperationOffers offers_;
  bool ready_ = false;
  std::unique_ptr<HouseAds> houseAds_;
  engine::Ref<engine::GameObject> canvas_;
  engine::Ref<VideoOverlay> video_;
  std::vector<engine::Ref<Toast>> toasts_;
  engine::Ref<engine::GameObject> quitDialog_;
  engine::Ref<engine::GameObject> privacyWindow_;
  /// Callbacks of the host's screens hold this weakly: they do nothing once the host is gone.
  std::shared_ptr<DesktopHost*> self_;
};

}  // namespace hostapp
