#include "game/level/hub_warm_up.h"

#include "engine/core/core.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_render_system.h"
#include "game/level/template_pictures.h"

namespace game {


HubWarmUp::HubWarmUp(std::string panelPath) : panelPath_(std::move(panelPath)) {}

bool HubWarmUp::Step() {
  // Where nothing is drawn the pictures keep waiting for their first use (which never comes headless).
  auto* ui = engine::Runtime::Current().FindSystem<engine::ui::UIRenderSystem>();
  if (!templateRead_) {
    templateRead_ = true;
    // Cached: the hub's ShowPanel finds it read and checked.
    if (auto prefab = engine::Resources::Load(panelPath_)) pictures_ = TemplatePictures(*prefab);
    return ui && !pictures_.empty();
  }
  if (!ui || nextPicture_ >= pictures_.size()) return false;
  if (auto sprite = engine::Resources::LoadAsset<engine::ui::Sprite>(pictures_[nextPicture_])) ui->Prepare(*sprite);
  ++nextPicture_;
  return nextPicture_ < pictures_.size();
}

}  // namespace game
