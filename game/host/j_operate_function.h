// Vaulter — the receiver of the host's operations: the lucky bag and the lucky-bag rain.
//
// One lives in the hub scene and one in the gameplay scene. When the host sends "callAcceptOperate" with an
// operation's name (JOperate), a copy of the matching carrier template is placed under this object and switched on;
// the carrier opens its panel when it starts, and the panel removes the carrier when it closes. Names match exactly:
// any other text, or an operation whose template is not set, does nothing after its log line.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace game {

class JOperateFunction : public engine::Component {
 public:
  /// Carrier of the lucky-bag rain (holds FDYScene); an inactive object of the scene.
  engine::Ref<engine::GameObject> LBR;
  /// Carrier of the lucky bag (holds FDScene); an inactive object of the scene.
  engine::Ref<engine::GameObject> RP;

  void OnEnable() override;
  void OnDisable() override;

  /// The host's operation `type`: a new carrier for "Lucky bag rain" or "Random props".
  void AcceptOperate(const std::string& type);

 private:
  void Place(engine::GameObject* carrierTemplate);
};

}  // namespace game
