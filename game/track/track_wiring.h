// Vaulter level files — setting up the level-play pieces a track places (gates, pick-ups, catch zones, ramps,
// switchers) through their registered fields, by name.
//
// The track builder places prefabs made for the gameplay scene (assets/Level/*.json) and fills in what only the
// track knows: which gate follows which, where a respawn target stands, which car a switcher hands over. It does so
// through the reflection tables, exactly as a scene file would, so a renamed field or a missing component is a clear
// error naming the prefab and the field, and the rest of the level still builds.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace game::wiring {

/// The first component of the registered type `typeName` on `obj` (or, with `children`, anywhere below it).
engine::Component* Find(engine::GameObject& obj, const std::string& typeName, bool children = true);

/// The value of an object reference field pointing at `target` (null when target is null).
engine::Json Link(const engine::GameObject* target);

/// Sets field `field` of `component` to `value` (written as in a scene file; object references through Link).
/// False, with "Type.field: why" in `error`, when the type has no such field or the value does not fit.
bool Set(engine::Component& component, const std::string& field, const engine::Json& value, std::string* error);

/// Reads field `field` of `component` as it would be written to a scene file (null when there is no such field).
engine::Json Get(const engine::Component& component, const std::string& field);

/// The object an object-reference field of `component` points at, or nullptr.
engine::GameObject* GetObject(const engine::Component& component, const std::string& field);

}  // namespace game::wiring
