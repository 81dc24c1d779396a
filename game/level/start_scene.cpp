/*
 * Brings the game to its start panel, or past it. Start shows the panel through UIManager, while
 * two static helpers work ahead of the window: one queues the panel's pictures for decoding, the
 * other runs frames until UIManager reports the panel. BootPersistentObjects reads the scene file
 * itself and builds its objects without the panel.
 */
#include "game/level/start_scene.h"

#include <chrono>
#include <optional>

#include "engine/core/scene_file.h"
#include "engine/ui/picture_decode_ahead.h"
#include "game/level/start_panel.h"
#include "game/level/template_pictures.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(StartScene);

void StartScene::Start() {
  engine::Time::timeScale(1);
  UIManager::Instance().ShowPanel<StartPanel>();
}

void StartScene::DecodeStartPicturesAhead() {
  auto prefab = engine::Resources::Load("UI/StartPanel");
  if (!prefab) return;  // logged; the panel's own show names it again
  std::vector<std::string> files;
  // The same file names a sprite loads from, so its first read finds them.
  for (const std::string& picture : TemplatePictures(*prefab)) files.push_back(engine::Resources::FullPath(picture) + ".png");
  engine::ui::PictureDecodeAhead::Start(std::move(files));
}

int StartScene::RunFramesBeforeWindow(engine::Runtime& runtime) {
  // Consent scene, start scene, start panel: three frames when nothing waits; one more for slack.
  constexpr int kMaxFrames = 4;
  auto last = std::chrono::steady_clock::now();
  for (int frame = 1; frame <= kMaxFrames; ++frame) {
    // The first delta is close to zero; each later one is the real time since the previous frame
    // began.
    auto now = std::chrono::steady_clock::now();
    runtime.RunFrame(std::chrono::duration<double>(now - last).count());
    last = now;
    if (UIManager::Instance().GetPanel<StartPanel>()) return frame;
  }
  return kMaxFrames;
}

bool StartScene::BootPersistentObjects(std::string* error) {
  const std::string file = engine::Resources::FullPath("scenes/" + engine::SceneManager::NameOfBuildIndex(1), ".json");
  std::string why;
  std::optional<engine::Json> read = engine::SceneFile::Read(file, &why);
  if (!read) {
    if (error) *error = why;
    return false;
  }
  const engine::Json& scene = *read;
  auto isStartFlow = [](const engine::Json& node) {
    // A node without a components list counts as ordinary. Only top-level nodes are tested, so a
    // StartScene on a child object would not be filtered out here.
    for (const engine::Json& c : node.value("components", engine::Json::array()))
      if (c.is_object() && c.value("type", "") == "StartScene") return true;
    return false;
  };
  try {
    for (const engine::Json& node : scene["objects"]) {
      if (isStartFlow(node)) continue;
      // A node that yields no object is passed over without failing the boot; only an AssetError
      // does that.
      if (engine::GameObject* g = engine::InstantiateNode(node, file, nullptr, false)) engine::DontDestroyOnLoad(g);
    }
  } catch (const engine::AssetError& e) {
    if (error) *error = e.what();
    return false;
  }
  BrawnManager::Instance().FirstRunSetUp();
  return true;
}

}  // namespace game
