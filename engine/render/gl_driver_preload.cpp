#include "engine/render/gl_driver_preload.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

namespace {

std::mutex g_mutex;
std::thread g_worker;
bool g_started = false;

/// Where Mesa's loader looks for the DRI driver: LIBGL_DRIVERS_PATH, else "dri" beside its GLX library.
std::vector<std::string> DriverDirs(void* glxMesa) {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("LIBGL_DRIVERS_PATH")) {
    std::string list = env;
    for (size_t at = 0; at <= list.size();) {
      size_t end = list.find(':', at);
      if (end == std::string::npos) end = list.size();
      if (end > at) dirs.push_back(list.substr(at, end - at));
      at = end + 1;
    }
  }
  char origin[PATH_MAX] = {};
  if (glxMesa && dlinfo(glxMesa, RTLD_DI_ORIGIN, origin) == 0 && origin[0]) dirs.push_back(std::string(origin) + "/dri");
  return dirs;
}

void Preload() {
  // The vendor-neutral GL library SDL opens, and Mesa's GLX (a machine without Mesa simply has none).
  dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
  void* glxMesa = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
  // The driver itself, with the flags Mesa's loader opens it with, so that the loader finds it ready. Every Mesa
  // ships the software driver; where the drivers are one file under several names (Debian), loading it loads the
  // hardware drivers too, and elsewhere it brings in the libraries they share.
  for (const std::string& dir : DriverDirs(glxMesa)) {
    const std::string path = dir + "/swrast_dri.so";
    if (access(path.c_str(), R_OK) == 0 && dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) break;
  }
  // The handles stay open: the window loads the same libraries and keeps them for the life of the process.
}

}  // namespace

void GlDriverPreload::Start() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_started) return;
  g_started = true;
  g_worker = std::thread(Preload);
}

void GlDriverPreload::Finish() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_worker.joinable()) g_worker.join();
}

}  // namespace engine
