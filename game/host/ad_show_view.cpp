/*
 * Fits a settings strip to the channel and forwards its buttons to the host. Start requests the
 * channel configuration, and the answer switches each button and the e-mail line on or off. The
 * click handlers pass through Guard, so a host lacking a service costs a log entry instead of an
 * exception in the button's handler.
 */
#include "game/host/ad_show_view.h"

#include "engine/bridge/host_activity.h"
#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/channel_visibility.h"

namespace game {

REFLECT(AdShowView, policyButton, moreButton, resButton, emailText);
REFLECT_METHODS(AdShowView, OnClickPolicyButton, OnClickMoreButton, OnClickLogoutButton, OnClickQuitButton);

namespace {
// Takes a plain function pointer, which works because the AdShow services are static and take no
// arguments. Only HostCallError is caught; other exceptions pass through.
void Guard(const char* what, void (*call)()) {
  try {
    call();
  } catch (const engine::HostCallError& e) {
    engine::Debug::LogError(std::string("AdShowView.") + what + ": " + e.what());
  }
}
}  // namespace

void AdShowView::Awake() {
  RegisterMessage("OnClickPolicyButton", [this](const std::string&) { OnClickPolicyButton(); });
  RegisterMessage("OnClickMoreButton", [this](const std::string&) { OnClickMoreButton(); });
  RegisterMessage("OnClickLogoutButton", [this](const std::string&) { OnClickLogoutButton(); });
  RegisterMessage("OnClickQuitButton", [this](const std::string&) { OnClickQuitButton(); });
}

void AdShowView::Start() {
  // The callback holds a reference instead of `this`, so an answer that arrives after the strip is
  // gone is dropped.
  engine::Ref<AdShowView> self(this);
  RequestChannel("AdShowView", [self](ChannelObj c) {
    AdShowView* view = self.get();
    if (!view) return;
    if (auto* g = view->policyButton.get()) g->SetActive(c.ysclBtn());
    if (auto* g = view->moreButton.get()) g->SetActive(c.moreGames());
    if (auto* g = view->resButton.get()) g->SetActive(c.showLogout());
    if (auto* t = view->emailText.get()) {
      t->gameObject().SetActive(c.showMail());
      // The label's language is chosen when the answer arrives; a later language change does not
      // rewrite it.
      t->text = AdShow::AdFanYi("客服邮箱:", "Email:") + c.mail();
    }
  });
}

void AdShowView::OnClickPolicyButton() { Guard("OnClickPolicyButton", AdShow::AdYscl); }
void AdShowView::OnClickMoreButton() { Guard("OnClickMoreButton", AdShow::AdMore); }
void AdShowView::OnClickLogoutButton() { Guard("OnClickLogoutButton", AdShow::AdLogout); }
void AdShowView::OnClickQuitButton() { Guard("OnClickQuitButton", AdShow::AdQuit); }

}  // namespace game
