// Vaulter — the car shop's stand: the car of the page shown, the real model in its skin and wear, turning slowly
// inside a frame of the panel.
//
// The car stands on a turntable far below the hub's world, seen by a camera of its own that only sees that corner
// (layer `studioLayer`) and draws over the UI inside the frame (`window`): only depth is cleared there, so the
// frame's own picture is the backdrop. The camera waits while anything else is drawn over a good part of the frame
// (a dialog, a host overlay) or while the panel is still popping in, so the car never shows through another panel.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace game {

class CarLook;

class CarShopPreview : public engine::Component {
 public:
  /// The frame on screen that the car is drawn into.
  engine::Ref<engine::RectTransform> window;
  /// The car templates, car number n at n − 1.
  std::vector<engine::PrefabRef> cars;
  /// How fast the stand turns, in degrees per second.
  float turnSpeed = 24;
  /// Where the stand is built, out of sight of the hub's camera.
  engine::Vector3 studio{0, -2000, 0};
  /// The layer of everything on the stand; the stand's camera sees only this layer.
  int studioLayer = 30;

  /// Puts car `carNumber` (1-based) on the stand, dressed in its look. The same car again only refreshes the look.
  void Show(int carNumber);
  /// The car on the stand (0 for none).
  int shownCar() const { return shownCar_; }
  /// The look of the car on the stand, or nullptr.
  CarLook* look() const;
  /// The stand's camera, or nullptr before the first car.
  engine::Camera* camera() const { return camera_.get(); }

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void BuildStudio();
  /// Sizes the stand and the framing to the car just put on it.
  void Measure(engine::GameObject& car);
  /// Whether the frame is on screen, settled, and nothing is drawn over it.
  bool FrameInView(engine::Rect* viewport) const;

  int shownCar_ = 0;
  float angle_ = 0;
  float carRadius_ = 2;  // the car's widest half-size seen from above, metres
  float carTop_ = 1.5f;  // the roof's height over the stand
  engine::Ref<engine::GameObject> studio_;
  engine::Ref<engine::GameObject> turntable_;
  engine::Ref<engine::GameObject> car_;
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Light> light_;
};

}  // namespace game
