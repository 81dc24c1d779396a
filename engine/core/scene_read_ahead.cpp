#include "engine/core/scene_read_ahead.h"

#include <future>
#include <map>
#include <mutex>

#include "engine/core/file_util.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"

namespace engine {

namespace {
struct Result {
  std::optional<Json> scene;
  std::string error;
};
std::mutex g_mutex;
std::map<std::string, std::future<Result>>& Reads() {
  static std::map<std::string, std::future<Result>> reads;
  return reads;
}
}  // namespace

void SceneReadAhead::Start(const std::string& name) {
  // The path is found here, on the main thread, where the resource folders are looked up; the worker only reads
  // and checks the file (SceneFile touches nothing shared).
  const std::string path = Resources::FullPath("scenes/" + name, ".json");
  if (path.empty() || !files::Exists(path)) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (Reads().count(path)) return;
  Reads().emplace(path, std::async(std::launch::async, [path] {
                          Result r;
                          r.scene = SceneFile::Read(path, &r.error);
                          return r;
                        }));
}

bool SceneReadAhead::Take(const std::string& path, std::optional<Json>* scene, std::string* error) {
  std::future<Result> read;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Reads().find(path);
    if (it == Reads().end()) return false;
    read = std::move(it->second);
    Reads().erase(it);
  }
  Result r = read.get();  // waits while the worker still reads
  *scene = std::move(r.scene);
  if (error) *error = std::move(r.error);
  return true;
}

size_t SceneReadAhead::waiting() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Reads().size();
}

}  // namespace engine
