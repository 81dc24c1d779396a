/*
 * Keeps, for each type name, the operations that can be called by name. Registration fills one
 * shared table; lookups then climb from a type to its bases, taking each base name from
 * TypeRegistry. A type that lists nothing itself is still climbed through.
 */
#include "engine/core/callable.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
// A function-local static is built on first use, so static initialisers may register in whatever
// order they run.
std::map<std::string, std::vector<MethodInfo>>& Table() {
  static std::map<std::string, std::vector<MethodInfo>> table;  // filled by static initialisers
  return table;
}
}  // namespace

bool MethodRegistry::Register(const std::string& typeName, MethodInfo method) {
  auto& list = Table()[typeName];
  // Registering a name again replaces the earlier entry, so a name is unique within its type.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const MethodInfo& m) { return m.name == method.name; }),
             list.end());
  list.push_back(std::move(method));
  return true;
}

bool MethodRegistry::RegisterAll(const std::string& typeName, std::vector<MethodInfo> methods) {
  for (auto& m : methods) Register(typeName, std::move(m));
  return true;
}

const MethodInfo* MethodRegistry::Find(const std::string& typeName, const std::string& method) {
  // Walk up the registered bases; the depth bound guards against a base chain that loops.
  std::string type = typeName;
  for (int depth = 0; depth < 32 && !type.empty(); ++depth) {
    // The derived type is searched first, so its operation hides a base's of the same name.
    if (auto it = Table().find(type); it != Table().end())
      for (const MethodInfo& m : it->second)
        if (m.name == method) return &m;
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) break;
    type = info->baseName;
  }
  return nullptr;
}

std::vector<std::string> MethodRegistry::NamesOf(const std::string& typeName) {
  std::vector<std::string> names;
  std::string type = typeName;
  for (int depth = 0; depth < 32 && !type.empty(); ++depth) {
    if (auto it = Table().find(type); it != Table().end())
      for (const MethodInfo& m : it->second) names.push_back(m.name + m.signature);
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) break;
    type = info->baseName;
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace engine
