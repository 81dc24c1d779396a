#include "game/level/hub_warm_up.h"

#include "engine/core/core.h"
#include "engine/render/render_system.h"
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
    return ui != nullptr;
  }
  if (ui && nextPicture_ < pictures_.size()) {
    if (auto sprite = engine::Resources::LoadAsset<engine::ui::Sprite>(pictures_[nextPicture_])) ui->Prepare(*sprite);
    ++nextPicture_;
    return true;
  }
  // Then the 3D renderer, for the garage stage the hub's scene holds beneath the hub (it shows when the classic
  // menus open) and for the levels after it.
  auto* render = engine::Runtime::Current().FindSystem<engine::RenderSystem>();
  if (!render || rendererReady_) return false;
  rendererReady_ = !render->WarmUp();
  return !rendererReady_;
}

}  // namespace game
