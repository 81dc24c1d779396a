/*
 * Copies an object to a marker's position, by message or by direct call.
 */
#include "game/level/create_check_point.h"

namespace game {

REFLECT(CreateCheckPoint, parent, clone, transformPos);

void CreateCheckPoint::Awake() {
  RegisterMessage("createObject", [this](const std::string&) { createObject(); });
}

engine::GameObject* CreateCheckPoint::createObject() {
  engine::GameObject* original = clone.get();
  engine::Transform* at = transformPos.get();
  if (!original || !at) return nullptr;
  // The marker gives only the position; the rotation is the original's, so turning the marker
  // changes nothing.
  return engine::Instantiate(*original, at->position(), original->transform().rotation(), parent.get());
}

}  // namespace game
