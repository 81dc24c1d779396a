// Vaulter — a settings strip driven by the channel: privacy policy, more games, logout, quit and the support
// e-mail, each shown only where the channel allows it.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class AdShowView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> policyButton;
  engine::Ref<engine::GameObject> moreButton;
  /// The logout button.
  engine::Ref<engine::GameObject> resButton;
  engine::Ref<engine::ui::Text> emailText;

  void Awake() override;
  void Start() override;

  void OnClickPolicyButton();
  void OnClickMoreButton();
  void OnClickLogoutButton();
  void OnClickQuitButton();
};

}  // namespace game
