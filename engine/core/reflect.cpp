/*
 * Keeps the process-wide table of reflected component types and the codec parts that need more
 * than a header. Registration fills two maps, and lookups by name or by C++ type end at the same
 * TypeInfo, whose base names link it to inherited fields. Object references travel as strings,
 * either a path inside the file or a live link carrying a slot and generation. Codec reads expect
 * JSON that Check has accepted; load failures surface as AssetError.
 */
#include "engine/core/reflect.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/prefab.h"

namespace engine {

namespace {
struct Registry {
  std::map<std::string, TypeInfo> byName;
  std::map<std::type_index, std::string> byType;
};
// Built on first use, because REFLECT registers types from static initialisers in other source
// files, whose order is unspecified.
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

void LoadContext::Fail(const std::string& what) const {
  throw AssetError(file + ": " + (where.empty() ? std::string("(root)") : where) + ": " + what);
}

void TypeRegistry::Add(TypeInfo info) {
  auto& r = registry();
  r.byType[info.type] = info.name;
  std::string name = info.name;
  r.byName[name] = std::move(info);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto& r = registry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& r = registry();
  auto it = r.byType.find(type);
  // Goes from type to name to TypeInfo, so the info is stored once, under its name.
  return it == r.byType.end() ? nullptr : Find(it->second);
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, t] : registry().byName) out.push_back(n);
  return out;
}

void TypeRegistry::Unregistered(const char* mangled) {
  std::fprintf(stderr, "Component type %s is used by name but was never registered (missing REFLECT?)\n", mangled);
  std::abort();
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  // Walks from the derived type towards its bases, so a derived field hides a base field of the
  // same name. An unregistered base ends the walk.
  for (const TypeInfo* t = this; t;) {
    for (auto& f : t->fields)
      if (f.name == fieldName) return &f;
    if (t->baseName.empty()) break;
    t = TypeRegistry::Find(t->baseName);
  }
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t;) {
    chain.push_back(t);
    if (t->baseName.empty()) break;
    t = TypeRegistry::Find(t->baseName);
  }
  std::vector<const FieldInfo*> out;
  // The chain was gathered derived first; walking it backwards puts base fields first. The
  // pointers refer to fields held in the registry, not copies.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

namespace detail {
std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

GameObject* ResolvePath(LoadContext& ctx, const std::string& path) { return ctx.resolve ? ctx.resolve(path) : nullptr; }

std::string WriteObjectLink(const GameObject* g, SaveContext& ctx) {
  if (ctx.pathOf) {
    std::string p = ctx.pathOf(g);
    if (!p.empty()) return p;
  }
  // Outside the written tree: a live link that a clone resolves to the same object.
  ObjectTable::Id id = g->instanceId();
  // Slot 12 at generation 3 becomes "@live:12:3"; the generation keeps a reused slot from matching
  // an old link.
  return "@live:" + std::to_string(id.index) + ":" + std::to_string(id.generation);
}

GameObject* ReadObjectLink(const std::string& s) {
  unsigned index = 0, gen = 0;
  if (std::sscanf(s.c_str(), "@live:%u:%u", &index, &gen) != 2) return nullptr;
  // Yields null for a destroyed object, and also when the slot holds something other than a
  // GameObject.
  return dynamic_cast<GameObject*>(ObjectTable::Get({index, gen}));
}
}  // namespace detail

std::string FieldCodec<Color>::Check(const Json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The sizes count the '#' plus six or eight digits.
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) return {};
    return "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"";
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (auto& e : j)
      if (!e.is_number()) return "expected numbers in the colour array";
    return {};
  }
  return "expected a colour ([r,g,b,a] or \"#rrggbb\"), got " + detail::JsonTypeName(j);
}

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext&) {
  if (j.is_string()) {
    v = Color::FromHex(j.get<std::string>().c_str());
    return;
  }
  // Three elements mean opaque: [1, 0.5, 0] gets alpha 1.
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

void FieldCodec<PrefabRef>::Read(const Json& j, PrefabRef& v, LoadContext& ctx) {
  // Cleared first, so null JSON also drops an earlier prefab.
  v = {};
  if (j.is_null()) return;
  v.path = j.get<std::string>();
  std::string error;
  v.prefab = Resources::TryLoad(v.path, &error);
  if (!v.prefab) ctx.Fail("prefab \"" + v.path + "\" cannot be loaded: " + error);
}

}  // namespace engine
