// Vaulter — the hub made ready while the start bar fills: its panel's template read and checked and, in a window,
// the panel's pictures decoded and on the GPU, then the 3D renderer's programs, shadow maps and sky made
// (RenderSystem::WarmUp), so that neither the hub's first frame nor the first 3D frame after it does it all after
// the bar is full. Small pieces keep the bar's frames short; a headless run only reads the template (it draws
// nothing).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace game {

class HubWarmUp {
 public:
  /// The template of the panel the hub opens first ("UI/MainPanel").
  explicit HubWarmUp(std::string panelPath = "UI/MainPanel");
  /// Does the next piece; false once everything is ready.
  bool Step();
  /// Pictures named by the template, once it has been read (resource paths).
  const std::vector<std::string>& pictures() const { return pictures_; }

 private:
  std::string panelPath_;
  bool templateRead_ = false;
  std::vector<std::string> pictures_;
  size_t nextPicture_ = 0;
  bool rendererReady_ = false;
};

}  // namespace game
