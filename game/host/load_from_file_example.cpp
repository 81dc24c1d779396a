/*
 * Gets bundle paths from the host, loads the bundles one after another and then changes scene. The
 * host's answer stores the list and starts Load, which starts one Progress coroutine per path
 * without waiting for it. The two meet again at barFull_, which the last Progress raises and Load
 * waits for. An empty list or a failed bundle ends in ShowError, and the scene is not opened.
 */
#include "game/host/load_from_file_example.h"

#include <algorithm>

#include "engine/bridge/host_activity.h"
#include "engine/core/callable.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"

namespace game {

using engine::Debug::Log;

REFLECT(LoadFromFileExample, PathArr, sceneName, LodingImage, errorView, errorText);
REFLECT_METHODS(LoadFromFileExample, BackToHub);

// A function-local static, so the shared pointers outlive the component: a loader in a later scene
// finds the bundles that an earlier one mounted.
std::vector<std::shared_ptr<engine::AssetBundle>>& LoadFromFileExample::Loaded() {
  static std::vector<std::shared_ptr<engine::AssetBundle>> loaded;
  return loaded;
}

void LoadFromFileExample::Awake() {
  RegisterMessage("BackToHub", [this](const std::string&) { BackToHub(); });
  if (engine::GameObject* e = errorView.get()) e->SetActive(false);
}

void LoadFromFileExample::Start() {
  Log("加载AB包");
  engine::Ref<LoadFromFileExample> self(this);
  try {
    ClientIdeSystem::Control(ClientIde::ABPath, ClientIdeSystem::PathsCallback([self](std::vector<std::string> paths) {
                               LoadFromFileExample* loader = self.get();
                               if (!loader) return;
                               if (paths.empty()) {
                                 loader->ShowError("没有找到奖励关卡包。", "No bonus level pack is installed.");
                                 return;
                               }
                               loader->PathArr = std::move(paths);
                               loader->StartCoroutine(loader->Load());
                             }));
  } catch (const engine::HostCallError& e) {
    engine::Debug::LogError(std::string("LoadFromFileExample: ") + e.what());
  }
}

engine::Routine LoadFromFileExample::Load() {
  while (!engine::AssetBundle::CacheReady()) co_await engine::NextFrame{};
  const int n = static_cast<int>(PathArr.size());
  // PathArr is public and another host answer would replace it while this coroutine is suspended;
  // the copy keeps paths[k - 1] in step with n.
  const std::vector<std::string> paths = PathArr;
  for (int k = 1; k <= n; ++k) {
    // Started before the empty-path check on purpose: if the last path is empty, its Progress must
    // still run, or barFull_ would stay false and the wait at the end would not finish.
    StartCoroutine(Progress(k, n));
    const std::string& path = paths[k - 1];
    if (path.empty()) continue;
    while (!engine::AssetBundle::CacheReady()) {
      Log("加载失败");
      co_await engine::NextFrame{};
    }
    std::shared_ptr<engine::AssetBundle> bundle;
    // A bundle that is still mounted from the same path is reused, whether it came from an earlier
    // run of the loader or from a duplicate in this list.
    for (auto& b : Loaded())
      if (b->loaded() && b->archive() == path) bundle = b;
    std::string error;
    if (!bundle) bundle = engine::AssetBundle::LoadFromCacheOrDownload(path, 1, &error);
    co_await engine::NextFrame{};  // the request completes on a later frame, as a download would
    // Bundles loaded before the failing one remain in Loaded(), so another attempt picks them up
    // from there.
    if (!bundle) {
      engine::Debug::LogError(error);
      ShowError("奖励关卡包无法加载：" + error, "The bonus level pack cannot be loaded: " + error);
      co_return;
    }
    // A reused bundle is already listed; the search keeps it from being added twice.
    if (std::find(Loaded().begin(), Loaded().end(), bundle) == Loaded().end()) Loaded().push_back(bundle);
  }
  Log("AB包加载完成");
  // Let the player see the bar full before the scene changes (the last step takes about a third of a second).
  while (!barFull_) co_await engine::NextFrame{};
  engine::SceneManager::LoadScene(sceneName);
}

engine::Routine LoadFromFileExample::Progress(int k, int n) {
  // The casts matter: as integers, 1 / 3 would be 0. With three bundles the targets are about
  // 0.33, 0.67 and 1.
  const float target = static_cast<float>(k) / static_cast<float>(n);
  progressTarget = target;
  if (k == n) barFull_ = false;
  float value = 0;
  // Each run counts from 0 in steps of 0.05 and stops at the first value above its target, so the
  // last one ends slightly past 1.
  while (value <= target) {
    co_await engine::WaitForSeconds{0.01f};
    value += 0.05f;
    if (engine::ui::Image* fill = LodingImage.get()) fill->fillAmount = value;
  }
  if (k == n) barFull_ = true;
}

void LoadFromFileExample::ShowError(const std::string& zh, const std::string& en) {
  if (engine::ui::Text* t = errorText.get()) t->text = AdShow::AdFanYi(zh, en);
  if (engine::GameObject* e = errorView.get()) e->SetActive(true);
}

void LoadFromFileExample::BackToHub() { engine::SceneManager::LoadScene("UIScene"); }

}  // namespace game
