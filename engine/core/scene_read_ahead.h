// Vaulter engine — a scene file read and checked on a worker thread ahead of its load.
//
// The hub's scene file is the biggest the game ships (about 0.3 MB of JSON): reading and checking it takes the main
// thread several milliseconds in the frame after the start bar fills, just when the player waits for the hub. The
// start bar hands the hub's scene over when it starts; the load then takes the finished document (waiting for the
// worker if it is still reading) and only builds the objects. A document read ahead is taken once; a scene loaded
// without one is read as always.
#pragma once

#include <optional>
#include <string>

#include "engine/core/reflect.h"

namespace engine {

class SceneReadAhead {
 public:
  /// Starts reading the scene `name` (as SceneManager::LoadScene names it) on a worker; nothing when there is no
  /// such scene file or it is being read ahead already.
  static void Start(const std::string& name);
  /// Whether the file at `path` was read ahead; if so, waits for the read and gives its result as SceneFile::Read
  /// would (the document, or nullopt with `error` set).
  static bool Take(const std::string& path, std::optional<Json>* scene, std::string* error);
  /// Reads started and not taken yet.
  static size_t waiting();
};

}  // namespace engine
