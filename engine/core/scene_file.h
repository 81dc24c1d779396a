// Vaulter engine — reading scene files (assets/scenes/<Name>.json, or one an asset bundle brings).
//
// A scene file may come from a downloaded bundle or a hand edit, so it is read like any outside input: a regular file
// of bounded size, parsed within bounded depth, every object node checked before anything is built from it. A bad
// file is a message naming the file and the key ("…/UIScene.json: objects[3]: Canvas/Button · Image.color: …"),
// never an exception, a crash or a hang.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace engine {

struct SceneFile {
  static constexpr size_t kMaxBytes = 16u << 20;  ///< the biggest shipped scene is about 0.3 MB
  static constexpr int kMaxDepth = 128;           ///< the nodes themselves may nest 64 deep

  /// Reads and checks the scene file at `path`; the whole document ({"name": ..., "objects": [...]}) or nullopt with
  /// `error` set ("path: key: what").
  static std::optional<Json> Read(const std::string& path, std::string* error);
  /// The same for scene text already in memory; `path` only names it in messages.
  static std::optional<Json> Parse(std::string_view text, const std::string& path, std::string* error);
};

}  // namespace engine
