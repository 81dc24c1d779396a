/*
 * Records requests to change scene and carries out the switch. LoadScene and LoadSceneAsync check
 * that the scene file exists, then only note the request in the current Runtime; ApplySceneLoad
 * destroys the old objects, reads and builds the new scene and calls the subscribed handlers. The
 * build list and the handlers are statics, so they outlast any one scene.
 */
#include "engine/core/scene.h"

#include <malloc.h>

#include <map>

#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/core/json_input.h"
#include "engine/core/prefab.h"
#include "engine/core/runtime_impl.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_read_ahead.h"

namespace engine {

namespace {
constexpr size_t kMaxBuildListBytes = 64u << 10;

struct BuildList {
  std::vector<std::string> scenes;
  bool loaded = false;
};
BuildList& Builds() {
  static BuildList b;
  return b;
}
const std::vector<std::string>& Scenes() {
  BuildList& b = Builds();
  if (b.loaded) return b.scenes;
  // Set before the read, so a missing or broken list is logged once and not read again on every
  // call; ReloadBuildList clears the flag.
  b.loaded = true;
  b.scenes.clear();
  std::string path = Resources::FullPath("scenes/build", ".json");
  if (!files::Exists(path)) {
    Debug::LogError("Build list " + path + " is missing: scenes load by name only");
    return b.scenes;
  }
  std::string why;
  auto text = files::ReadLimited(path, kMaxBuildListBytes, &why);
  std::optional<Json> j = text ? ParseJsonInput(*text, JsonLimits{kMaxBuildListBytes, 4, false}, &why) : std::nullopt;
  if (!j) {
    Debug::LogError("Build list " + (text ? path + ": " : std::string()) + why + ": scenes load by name only");
    return b.scenes;
  }
  if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
    Debug::LogError("Build list " + path + ": expected {\"scenes\": [names...]}");
    return b.scenes;
  }
  const Json& scenes = (*j)["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (!scenes[i].is_string()) {
      Debug::LogError("Build list " + path + ": scenes[" + std::to_string(i) + "]: every scene must be a name");
      // The list is taken whole or not at all: names added before the bad entry go too, and the
      // scene count is 0.
      b.scenes.clear();
      return b.scenes;
    }
    b.scenes.push_back(scenes[i].get<std::string>());
  }
  return b.scenes;
}

int BuildIndexOf(const std::string& name) {
  auto& s = Scenes();
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == name) return static_cast<int>(i);
  return -1;
}

// Keyed by rising ids, so handlers are called in the order they subscribed.
std::map<int, std::function<void(const Scene&)>>& Handlers() {
  static std::map<int, std::function<void(const Scene&)>> h;
  return h;
}
int g_nextHandler = 1;
}  // namespace

void Runtime::Impl::ApplySceneLoad(const std::string& name) {
  // The old scene goes first, except what survives scene loads.
  std::vector<Ref<GameObject>> doomed;
  // Roots are gathered as Refs before any is destroyed, since destroying one may change the object
  // list or take another with it; a Ref that has become null is skipped below. A sceneHandle of -1
  // exempts a root.
  for (auto& g : objects)
    if (g && !g->transform().parent() && g->sceneHandle() != -1) doomed.emplace_back(g.get());
  for (auto& r : doomed)
    if (GameObject* g = r.get()) DestroyNow(g);
  Compact();

  // Set before the objects are built, so code that runs meanwhile already sees the new scene.
  // Every load takes a new handle, even for the same name, and the scene stays active if its file
  // turns out bad.
  activeScene = {name, BuildIndexOf(name), nextSceneHandle++};
  std::string path = Resources::FullPath("scenes/" + name, ".json");
  std::string error;
  std::optional<Json> j;
  // Asked first, and true even for a failed read: then j is empty, error is set and the file is
  // not read a second time.
  if (SceneReadAhead::Take(path, &j, &error)) {
    // read and checked on a worker while the last screen was up
  } else if (!files::Exists(path)) {
    error = path + ": no such scene file";
  } else {
    j = SceneFile::Read(path, &error);
  }
  if (j) {
    try {
      InstantiateSceneObjects((*j)["objects"], path);
    } catch (const AssetError& e) {
      error = e.what();
    }
  }
  if (!error.empty()) Debug::LogError("Scene " + name + " failed to load: " + error);
#ifdef __GLIBC__
  // The old scene's memory is free now: hand its pages back, so that hours of going between the hub and the levels
  // keep the game's footprint at what it holds, not at what the allocator once had out.
  ::malloc_trim(0);
#endif

  Scene scene = activeScene;
  // A copy, so a handler may subscribe or unsubscribe during the loop; one removed meanwhile is
  // still called this time, one added waits for the next load.
  auto handlers = Handlers();
  for (auto& [id, h] : handlers) h(scene);
}

namespace SceneManager {
bool LoadScene(const std::string& name) {
  if (!Resources::Exists("scenes/" + name, ".json")) {
    Debug::LogError("LoadScene: no scene named '" + name + "'");
    return false;
  }
  // A second request before the switch replaces this one.
  Runtime::Current().impl().pendingScene = name;
  return true;
}

bool LoadScene(int buildIndex) {
  std::string name = NameOfBuildIndex(buildIndex);
  if (name.empty()) {
    Debug::LogError("LoadScene: build index " + std::to_string(buildIndex) + " is not in the build list");
    return false;
  }
  return LoadScene(name);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!Resources::Exists("scenes/" + name, ".json")) {
    Debug::LogError("LoadSceneAsync: no scene named '" + name + "'");
    // Already done, so a caller waiting for isDone does not wait forever.
    op->isDone = true;
    return op;
  }
  Runtime::Current().impl().asyncLoads.emplace_back(name, op);
  return op;
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
  std::string name = NameOfBuildIndex(buildIndex);
  if (name.empty()) {
    Debug::LogError("LoadSceneAsync: build index " + std::to_string(buildIndex) + " is not in the build list");
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = true;
    return op;
  }
  return LoadSceneAsync(name);
}

Scene GetActiveScene() { return Runtime::Current().impl().activeScene; }
int sceneCountInBuildSettings() { return static_cast<int>(Scenes().size()); }
std::string NameOfBuildIndex(int i) {
  auto& s = Scenes();
  return i >= 0 && i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : std::string();
}
int AddSceneLoaded(std::function<void(const Scene&)> h) {
  int id = g_nextHandler++;
  Handlers()[id] = std::move(h);
  return id;
}
void RemoveSceneLoaded(int id) { Handlers().erase(id); }
// The next Scenes() call clears the old names and reads the file; activeScene keeps the index it
// was given.
void ReloadBuildList() { Builds().loaded = false; }
}  // namespace SceneManager

}  // namespace engine
