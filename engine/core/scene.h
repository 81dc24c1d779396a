// Vaulter engine — scenes and the build list.
//
// Scenes are data: assets/scenes/<Name>.json is { "name": "UIScene", "objects": [ <prefab nodes> ] } (see prefab.h;
// object paths in a scene start with a root object's name). assets/scenes/build.json lists the scenes in build order
// ({ "scenes": ["Consent", "Start", ...] }); scenes outside the list load by name with build index -1.
// A load requested during a frame takes effect at the end of it: every object not marked DontDestroyOnLoad is
// destroyed, the new scene is instantiated, then the sceneLoaded event fires.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Scene {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
  bool IsValid() const { return handle != 0; }
};

/// Progress of an asynchronous load; the scene switches in a few frames, or waits while allowSceneActivation is false.
struct AsyncOperation {
  float progress = 0;  // 0 … 0.9 while loading, 1 when done
  bool isDone = false;
  bool allowSceneActivation = true;
};

namespace SceneManager {
/// Requests a scene by name; false (and an error log) when no such scene file exists.
bool LoadScene(const std::string& name);
bool LoadScene(int buildIndex);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
Scene GetActiveScene();
int sceneCountInBuildSettings();
/// Build-list name of a build index ("" when out of range).
std::string NameOfBuildIndex(int buildIndex);
/// Subscribes to the scene-loaded event; returns an id for RemoveSceneLoaded.
int AddSceneLoaded(std::function<void(const Scene&)> handler);
void RemoveSceneLoaded(int id);
/// Re-reads the build list (tests that change the asset root).
void ReloadBuildList();
}  // namespace SceneManager

}  // namespace engine
