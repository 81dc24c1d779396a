/*
 * Reads and writes component fields by name through the type registry, with JSON as the common
 * form. Set and Get look up type and field afresh on each call, and no state is kept between
 * calls. Link makes the JSON that Set takes for a reference; GetObject goes back from Get's result
 * to the object.
 */
#include "game/track/track_wiring.h"

namespace game::wiring {

using engine::Component;
using engine::GameObject;
using engine::Json;

// Depth first: a match deep under the first child wins over one directly on the second.
Component* Find(GameObject& obj, const std::string& typeName, bool children) {
  for (auto& c : obj.components())
    if (c->typeName() == typeName) return c.get();
  if (!children) return nullptr;
  for (engine::Transform* child : obj.transform().children())
    if (Component* c = Find(child->gameObject(), typeName, true)) return c;
  return nullptr;
}

Json Link(const GameObject* target) {
  if (!target) return nullptr;
  engine::SaveContext ctx;
  ctx.pathOf = [](const GameObject*) { return std::string(); };
  return engine::detail::WriteObjectLink(target, ctx);
}

bool Set(Component& component, const std::string& field, const Json& value, std::string* error) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find(component.typeName());
  const engine::FieldInfo* info = type ? type->FindField(field) : nullptr;
  if (!info) {
    if (error) *error = component.typeName() + "." + field + ": no such field";
    return false;
  }
  // Checked before the read, so a value refused here leaves the component untouched.
  if (std::string why = info->check(value); !why.empty()) {
    if (error) *error = component.typeName() + "." + field + ": " + why;
    return false;
  }
  engine::LoadContext ctx;
  ctx.file = "track builder";
  ctx.where = component.gameObject().transform().path() + " · " + component.typeName() + "." + field;
  ctx.resolve = [](const std::string&) -> GameObject* { return nullptr; };
  try {
    info->read(&component, value, ctx);
    // Runs whatever the read deferred before returning, inside the try, so an AssetError from a
    // fixup also makes Set return false.
    for (auto& fix : ctx.fixups) fix();
  } catch (const engine::AssetError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

Json Get(const Component& component, const std::string& field) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find(component.typeName());
  const engine::FieldInfo* info = type ? type->FindField(field) : nullptr;
  if (!info) return nullptr;
  engine::SaveContext ctx;
  ctx.pathOf = [](const GameObject*) { return std::string(); };
  return info->write(&component, ctx);
}

GameObject* GetObject(const Component& component, const std::string& field) {
  Json v = Get(component, field);
  // Also covers an unknown field, for which Get returns null.
  if (!v.is_string()) return nullptr;
  return engine::detail::ReadObjectLink(v.get<std::string>());
}

}  // namespace game::wiring
