/*
 * Walks a template's JSON depth first and gathers the strings that name an existing .png resource;
 * the set drops repeats, the vector keeps the order of the walk.
 */
#include "game/level/template_pictures.h"

#include <set>

namespace game {

namespace {
void Collect(const engine::Json& node, std::set<std::string>& seen, std::vector<std::string>& out) {
  if (node.is_string()) {
    const std::string& s = node.get_ref<const std::string&>();
    // The cheap tests come first, so the asset lookup runs only for short strings not yet
    // accepted.
    if (!s.empty() && s.size() < 256 && !seen.count(s) && engine::Resources::Exists(s, ".png")) {
      seen.insert(s);
      out.push_back(s);
    }
  } else if (node.is_structured()) {
    for (const engine::Json& child : node) Collect(child, seen, out);
  }
}
}  // namespace

std::vector<std::string> TemplatePictures(const engine::Prefab& prefab) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  Collect(prefab.root(), seen, out);
  return out;
}

}  // namespace game
