// Vaulter UI — the UI renderer: draws every canvas over the 3D picture with OpenGL 3.3.
//
// A RuntimeSystem drawn at frame step 7 with order 100, after the 3D pass. The application creates it only when a
// window with a GL context exists (Runtime::System<ui::UIRenderSystem>()); headless runs never create it and so
// never touch GL. Each frame it lays the UI out, builds the draw list (engine/ui/ui_batch.h) and draws it in as
// few calls as the textures and clip rectangles allow, with premultiplied alpha blending.
#pragma once

#include <memory>

#include "engine/core/runtime.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

class UIRenderSystem : public RuntimeSystem {
 public:
  UIRenderSystem();
  ~UIRenderSystem() override;

  int order() const override { return 100; }
  void OnRender() override;
  /// True when this frame's UI has a full-screen opaque picture (covers_screen.h): the 3D view beneath is hidden.
  /// Lays the UI out for the frame; the draw that follows uses that layout.
  bool HidesScreen() override;

  /// Puts a picture on the GPU now, ahead of the frame that first draws it (a loading screen warming the next
  /// screen's pictures while its bar fills). False when the UI cannot be drawn at all.
  bool Prepare(const Sprite& sprite);
  /// What was drawn last frame (for tests under a window and the frame-time overlay).
  const UIDrawList& drawList() const { return list_; }
  int drawCallsLastFrame() const { return drawCalls_; }

  struct Gpu;

 private:
  std::unique_ptr<Gpu> gpu_;
  UITree tree_;
  bool treeReady_ = false;  // laid out by HidesScreen in this frame's render step, before OnRender
  int coverNode_ = -1;       // the last full-screen opaque picture of that tree (-1: none)
  UIDrawList list_;
  int drawCalls_ = 0;
};

}  // namespace engine::ui
