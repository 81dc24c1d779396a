/*
 * Runs a two-page dialog and notes in the save record when the player has settled the rating
 * question. Enabling it starts at the first page again, and enjoyingGame moves on to the second.
 * RateUSURL and NeverShoRateUS both close the dialog and set the flag, while closeRateUs alone
 * leaves the flag as it was.
 */
#include "game/menus/rate_ui_menu_manager.h"

#include "engine/core/callable.h"
#include "game/menus/classic_record.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(RateUIMenuManager, UI1, UI2);
REFLECT_METHODS(RateUIMenuManager, enjoyingGame, closeRateUs, RateUSURL, NeverShoRateUS);

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

void RateUIMenuManager::Awake() {
  RegisterMessage("enjoyingGame", [this](const std::string&) { enjoyingGame(); });
  RegisterMessage("closeRateUs", [this](const std::string&) { closeRateUs(); });
  RegisterMessage("RateUSURL", [this](const std::string&) { RateUSURL(); });
  RegisterMessage("NeverShoRateUS", [this](const std::string&) { NeverShoRateUS(); });
}

void RateUIMenuManager::OnEnable() {
  Show(UI1, true);
  Show(UI2, false);
}

void RateUIMenuManager::enjoyingGame() {
  Show(UI1, false);
  Show(UI2, true);
}

void RateUIMenuManager::closeRateUs() { gameObject().SetActive(false); }

void RateUIMenuManager::RateUSURL() {
  closeRateUs();
  engine::Application::OpenURL(MConstants::RATE_US);
  if (PlayerDataSerializeable* r = classic::Record()) r->isRateUSDone = true;
}

// Sets the same flag as RateUSURL, so the record does not tell a refusal from a visit to the store
// page.
void RateUIMenuManager::NeverShoRateUS() {
  closeRateUs();
  if (PlayerDataSerializeable* r = classic::Record()) r->isRateUSDone = true;
}

}  // namespace game
