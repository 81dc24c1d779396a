// Vaulter — a level-authoring aid: drops a copy of a gate (or any object) at a marker, under a parent.
// Nothing calls it while the game runs; a tool or a scene binding does ("createObject").
#pragma once

#include "engine/core/core.h"

namespace game {

class CreateCheckPoint : public engine::Component {
 public:
  engine::Ref<engine::Transform> parent;
  engine::Ref<engine::GameObject> clone;
  engine::Ref<engine::Transform> transformPos;

  /// A copy of `clone` at the position of `transformPos`, under `parent`; nullptr when either is missing.
  engine::GameObject* createObject();

  void Awake() override;
};

}  // namespace game
