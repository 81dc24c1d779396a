#include "game/level/hub_warm_up.h"

#include <set>

#include "engine/core/core.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_render_system.h"

namespace game {

namespace {
/// Every string of the template that names a picture of the assets (images, buttons' sprite states, lists).
void CollectPictures(const engine::Json& node, std::set<std::string>& seen, std::vector<std::string>& out) {
  if (node.is_string()) {
    const std::string& s = node.get_ref<const std::string&>();
    if (!s.empty() && s.size() < 256 && !seen.count(s) && engine::Resources::Exists(s, ".png")) {
      seen.insert(s);
      out.push_back(s);
    }
  } else if (node.is_structured()) {
    for (const engine::Json& child : node) CollectPictures(child, seen, out);
  }
}
}  // namespace

HubWarmUp::HubWarmUp(std::string panelPath) : panelPath_(std::move(panelPath)) {}

bool HubWarmUp::Step() {
  // Where nothing is drawn the pictures keep waiting for their first use (which never comes headless).
  auto* ui = engine::Runtime::Current().FindSystem<engine::ui::UIRenderSystem>();
  if (!templateRead_) {
    templateRead_ = true;
    // Cached: the hub's ShowPanel finds it read and checked.
    if (auto prefab = engine::Resources::Load(panelPath_)) {
      std::set<std::string> seen;
      CollectPictures(prefab->root(), seen, pictures_);
    }
    return ui && !pictures_.empty();
  }
  if (!ui || nextPicture_ >= pictures_.size()) return false;
  if (auto sprite = engine::Resources::LoadAsset<engine::ui::Sprite>(pictures_[nextPicture_])) ui->Prepare(*sprite);
  ++nextPicture_;
  return nextPicture_ < pictures_.size();
}

}  // namespace game
