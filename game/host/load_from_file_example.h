// Vaulter — the loader of the asset bundles the host names ("onAbPath"), then the scene that needs them.
//
// When it starts it asks the host for the bundle paths. With at least one path it loads them in order from the
// bundle cache (engine/bundle/asset_bundle.h), raising the progress bar to k / n after the k-th of n, and then opens
// `sceneName`, which may itself come from a bundle. A bundle that fails stops the loader before the scene opens;
// the player then reads why and goes back to the hub. Loaded bundles stay mounted for the rest of the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/asset_bundle.h"
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class LoadFromFileExample : public engine::Component {
 public:
  /// The last list of bundle paths the host sent.
  std::vector<std::string> PathArr;
  /// The scene opened once every bundle has loaded.
  std::string sceneName;
  /// Fill image of the progress bar.
  engine::Ref<engine::ui::Image> LodingImage;
  /// Shown with a message when nothing can be loaded (no bundle named, or one that fails).
  engine::Ref<engine::GameObject> errorView;
  engine::Ref<engine::ui::Text> errorText;

  /// Where the latest progress step is heading (k / n).
  float progressTarget = 0;

  void Awake() override;
  void Start() override;
  /// The error view's button.
  void BackToHub();

  /// Bundles loaded in this run, by archive path (they stay mounted across scene loads).
  static std::vector<std::shared_ptr<engine::AssetBundle>>& Loaded();

 private:
  engine::Routine Load();
  engine::Routine Progress(int k, int n);
  void ShowError(const std::string& zh, const std::string& en);
  bool barFull_ = false;
};

}  // namespace game
