// Vaulter — the privacy-consent screen in front of the game (the consent scene, build index 0).
//
// The scene opens the start scene at once, unless the host has asked for consent first ("callSHowPP" with any text
// but "jump", which reaches showPPScene): then the screen waits for the player until "Agreed" is stored under
// "Agree to the privacy policy". Accepting stores it and opens the game; declining hands quitting to the host.
#pragma once

#include "engine/core/core.h"

namespace game {

class JPrivacyPolicy : public engine::Component {
 public:
  /// The consent screen.
  engine::Ref<engine::GameObject> view;

  /// The preference that records the player's consent, and the value it holds once given.
  static constexpr const char* kConsentKey = "Agree to the privacy policy";
  static constexpr const char* kAgreed = "Agreed";

  void Awake() override;
  void Start() override;
  /// The back key on the screen: closes the policy window when it is open, else declines (as the decline button).
  void Update() override;

  /// Opens the start scene (build index 1).
  void openGame();
  /// The host asks for consent: opens the game when it was given before, else shows the screen.
  void showPPScene();
  /// Decline: the host's quit dialog.
  void onExit();
  /// Accept: stores the consent, then opens the game.
  void onEnter();
  /// The host shows its own policy page.
  void showPP();

 private:
  bool opening_ = false;
};

}  // namespace game
