// Scene files from any text, loaded the way a scene load reads them (bounded read, checked nodes, then built and
// woken with the engine's own components): a file that is refused says why, naming the file, and one that is
// accepted builds and tears down without a crash or a hang.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/core.h"
#include "engine/core/scene_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
struct World {
  engine::Runtime rt;
  std::string dir;
  World() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    dir = std::filesystem::temp_directory_path() / ("vaulter-scene-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes/FuzzEmpty.json") << R"({"name":"FuzzEmpty","objects":[]})";
    engine::Application::SetPersistentDataPath(dir);
    engine::Resources::Mount(dir);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto scene = engine::SceneFile::Parse(text, "scenes/Fuzz.json", &error);
  FUZZ_CHECK(scene.has_value() == error.empty(), "a scene or a message");
  if (!scene) {
    FUZZ_CHECK(error.rfind("scenes/Fuzz.json: ", 0) == 0, "the message names the file");
    return 0;
  }
  std::ofstream(world->dir + "/scenes/Fuzz.json", std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  FUZZ_CHECK(engine::SceneManager::LoadScene("Fuzz"), "a scene file that is there loads");
  world->rt.RunFrame(1.0 / 60.0);
  FUZZ_CHECK(engine::SceneManager::GetActiveScene().name == "Fuzz", "the scene took effect");
  engine::SceneManager::LoadScene("FuzzEmpty");
  world->rt.RunFrame(1.0 / 60.0);
  return 0;
}
