/*
 * Decides whether the player goes straight to the game or is held at the consent screen. Three
 * paths lead to openGame: Start when no screen is up, the host's request when it says jump or
 * consent is already stored, and the player accepting. They can overlap, so opening_ lets just the
 * first one load the scene. The host reaches the component through a lambda that looks up the
 * instance that woke last.
 */
#include "game/host/j_privacy_policy.h"

#include "engine/bridge/host_activity.h"
#include "engine/core/callable.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_message.h"
#include "game/host/client_ide_system.h"
#include "game/host/j_pp_details.h"
#include "game/host/native_ad_view.h"

namespace game {

REFLECT(JPrivacyPolicy, view);
REFLECT_METHODS(JPrivacyPolicy, openGame, showPPScene, onExit, onEnter, showPP);

namespace {
engine::Ref<JPrivacyPolicy>& Live() {
  static engine::Ref<JPrivacyPolicy> live;
  return live;
}

// Keeps a failed host call from escaping into the button or key handler: the error ends as a log
// line naming `what`, and the screen stays as it was.
void HostRequest(const char* what, const std::string& name) {
  try {
    ClientIdeSystem::Control(name);
  } catch (const engine::HostCallError& e) {
    engine::Debug::LogError(std::string("JPrivacyPolicy.") + what + ": " + e.what());
  }
}
}  // namespace

void JPrivacyPolicy::Awake() {
  RegisterMessage("onEnter", [this](const std::string&) { onEnter(); });
  RegisterMessage("onExit", [this](const std::string&) { onExit(); });
  RegisterMessage("showPP", [this](const std::string&) { showPP(); });
  Live() = this;
  ClientIdeMessage::Targets().privacyPolicy = [](bool jump) {
    JPrivacyPolicy* p = Live().get();
    if (!p) return false;
    if (jump) p->openGame();
    else p->showPPScene();
    return true;
  };
}

// The host's request may come before the first frame of the scene (it answers the receiver's "onReady"): then the
// screen is already up and waits for the player instead of opening the game.
void JPrivacyPolicy::Start() {
  native_ad::FitCanvasToScreen(gameObject());
  // Relies on view being inactive in the saved scene; one that starts active would be taken for a
  // host request and hold the player here.
  if (view && view->activeSelf()) return;
  if (view) view->SetActive(false);
  openGame();
}

void JPrivacyPolicy::Update() {
  if (!view || !view->activeInHierarchy() || !engine::Input::GetBackDown()) return;
  engine::Input::UseBackPress();
  for (JPPDetails* details : gameObject().GetComponentsInChildren<JPPDetails>(false))
    if (engine::GameObject* window = details->View.get(); window && window->activeInHierarchy()) {
      details->hide();
      // One press does one thing: without this return, closing the policy window would go on to
      // decline as well.
      return;
    }
  onExit();
}

void JPrivacyPolicy::openGame() {
  if (opening_) return;
  opening_ = true;
  engine::SceneManager::LoadScene(1);
}

void JPrivacyPolicy::showPPScene() {
  if (engine::PlayerPrefs::GetString(kConsentKey) == kAgreed) {
    openGame();
    return;
  }
  if (opening_) return;  // too late: the game is opening already
  if (view) view->SetActive(true);
}

void JPrivacyPolicy::onEnter() {
  engine::PlayerPrefs::SetString(kConsentKey, kAgreed);
  // Written out before the scene change begins, so the stored consent does not depend on a later
  // save.
  engine::PlayerPrefs::Save();
  openGame();
}

void JPrivacyPolicy::onExit() { HostRequest("onExit", ClientIde::Quit); }

void JPrivacyPolicy::showPP() { HostRequest("showPP", ClientIde::Yscl); }

}  // namespace game
