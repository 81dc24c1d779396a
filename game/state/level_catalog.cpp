#include "game/state/level_catalog.h"

#include <filesystem>

#include "engine/core/prefab.h"

namespace game::LevelCatalog {

namespace {
/// Bounds the scan: a folder of level files is never this long.
constexpr int kMaxLevels = 999;

bool FileExists(int n) {
  std::error_code ec;
  return std::filesystem::is_regular_file(engine::Resources::FullPath("levels/level" + std::to_string(n), ".json"), ec);
}
}  // namespace

int LastLevel() {
  int n = 0;
  while (n < kMaxLevels && FileExists(n + 1)) ++n;
  return n;
}

bool Exists(int n) { return n >= 1 && n <= LastLevel(); }

std::string Describe() {
  const int last = LastLevel();
  if (last == 0) return "none";
  return last == 1 ? "1" : "1-" + std::to_string(last);
}

}  // namespace game::LevelCatalog
