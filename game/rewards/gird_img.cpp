#include "game/rewards/gird_img.h"

#include "engine/tween/tween.h"
#include "game/rewards/gird_panel.h"
#include "game/ui/ui_manager.h"

namespace game {

// `type` is not a template field (the key names the component); Init sets it from the box id.
REFLECT(GirdImg, id, state);

void GirdImg::InitItem() {
  reward = GetComponent<engine::ui::Image>();
  if (engine::ui::Image* picture = reward.get()) {
    if (auto* panel = UIManager::Instance().GetPanel<GirdPanel>()) picture->sprite = panel->GetImg(type);
  } else {
    engine::Debug::LogError("GirdImg: \"" + transform().path() + "\" has no picture");
  }
  transform().localScale(engine::Vector3{0, 0, 0});
  if (state == 1) ShowImg();
}

void GirdImg::ShowImg() {
  engine::DOScale(transform(), 1.0f, 1.0f).SetUpdate(true);
  if (engine::ui::Image* picture = reward.get()) picture->SetNativeSize();
}

}  // namespace game
