// Vaulter — a clear or a rainy sky, drawn once per level load: rain one load in four (never with isRainMode set).
#pragma once

#include "engine/core/core.h"
#include "engine/render/render_settings.h"

namespace game {

class WeatherEffcetManager : public engine::Component {
 public:
  engine::Sky clearDaySkyBox;
  engine::Sky rainyDaySkyBox;
  engine::Ref<engine::GameObject> rainEffect;
  engine::Ref<engine::GameObject> clearDayEffect;
  /// Set: always the clear day.
  bool isRainMode = false;

  /// The dim grey light of a rainy day.
  static constexpr engine::Color kRainyAmbient{0.3088235f, 0.2997405f, 0.2997405f, 1};

  /// True when the last draw gave a rainy day.
  bool rainy() const { return rainy_; }

  void Start() override;

 private:
  bool rainy_ = false;
};

}  // namespace game
