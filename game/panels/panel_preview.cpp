/*
 * Plays a list of text steps as a coroutine: Start launches Play, which hands one string at a time
 * to Step and then waits. Step tests the string against its known forms in order, and what matches
 * none is taken as the name of a panel to open. Prefab steps share one canvas, kept in hud_.
 */
#include "game/panels/panel_preview.h"

#include "engine/ui/canvas.h"
#include "game/panels/msg_panel.h"
#include "game/panels/tips_panel.h"
#include "game/state/m_constants.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(PanelPreview, steps, interval);

void PanelPreview::Start() { StartCoroutine(Play()); }

engine::Routine PanelPreview::Play() {
  while (next < static_cast<int>(steps.size())) {
    Step(steps[static_cast<size_t>(next++)]);
    // The wait runs on real time because a step may open a panel that sets the time scale to 0,
    // such as the pause panel.
    co_await engine::WaitForSecondsRealtime{interval};
  }
}

void PanelPreview::Step(const std::string& step) {
  engine::Debug::Log("PanelPreview: " + step);
  UIManager& ui = UIManager::Instance();
  if (step == "win" || step == "lose") {
    MConstants::isPlayerWin = step == "win";
  } else if (step.rfind("root:", 0) == 0) {
    if (auto prefab = engine::Resources::Load(step.substr(5))) engine::Instantiate(prefab);
  } else if (step.rfind("send:", 0) == 0) {
    // "send:HUD:GameOver" — a message to a live object by name, as a scene binding would send it.
    const std::string rest = step.substr(5);
    const size_t colon = rest.find(':');
    // "HUD:GameOver" splits into the object HUD and the message GameOver; without a colon the
    // target stays null and the step is logged as an error.
    engine::GameObject* target = colon == std::string::npos ? nullptr : engine::Objects::Find(rest.substr(0, colon));
    if (!target || !target->SendMessage(rest.substr(colon + 1)))
      engine::Debug::LogError("PanelPreview: nothing takes \"" + step + "\"");
  } else if (step == "-prefab") {
    // This form is tested before the general "-" branch, which would take "prefab" for a panel
    // name. The canvas itself stays for later steps.
    if (hud_)
      for (engine::Transform* child : hud_->transform().children()) engine::Destroy(&child->gameObject());
  } else if (step.rfind("prefab:", 0) == 0) {
    if (!hud_) {
      engine::GameObject* canvas = engine::GameObject::Create("PreviewHUD", true);
      canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = 5;
      auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
      scaler->referenceResolution = {1280, 720};
      scaler->matchWidthOrHeight = 0.5f;
      hud_ = canvas;
    }
    if (auto prefab = engine::Resources::Load(step.substr(7)))
      if (engine::GameObject* g = engine::Instantiate(prefab, &hud_->transform())) g->SetActive(true);
  } else if (step.rfind("tips:", 0) == 0) {
    int type = 1, count = 0;
    // Numbers that are left out keep their defaults: "tips:2" gives type 2 and count 0.
    std::sscanf(step.c_str(), "tips:%d:%d", &type, &count);
    if (auto* tips = ui.GetPanel<TipsPanel>()) tips->UpdateContext(type, count, nullptr);
  } else if (step.rfind("msg:", 0) == 0) {
    if (auto* msg = ui.GetPanel<MsgPanel>())
      if (auto* t = msg->message.get()) t->text = step.substr(4);
  } else if (!step.empty() && step[0] == '-') {
    ui.HidePanel(step.substr(1));
  } else {
    ui.ShowPanel(step);
  }
}

}  // namespace game
