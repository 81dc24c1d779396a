#include "engine/net/curl_library.h"

#include <dlfcn.h>

namespace engine {

namespace {
struct Loaded {
  CurlLibrary lib;
  bool ok = false;
  std::string error;
};

Loaded Load() {
  Loaded l;
  // The library of Debian's libcurl4 (the ABI the headers of libcurl4-openssl-dev describe). It stays loaded.
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    l.error = std::string("libcurl.so.4 cannot be loaded: ") + (why ? why : "not found");
    return l;
  }
  auto find = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
    if (!fn && l.error.empty()) l.error = std::string("libcurl.so.4 has no ") + name;
  };
  CURLcode (*global_init)(long) = nullptr;
  find(global_init, "curl_global_init");
  find(l.lib.easy_init, "curl_easy_init");
  find(l.lib.easy_setopt, "curl_easy_setopt");
  find(l.lib.easy_perform, "curl_easy_perform");
  find(l.lib.easy_getinfo, "curl_easy_getinfo");
  find(l.lib.easy_cleanup, "curl_easy_cleanup");
  find(l.lib.easy_strerror, "curl_easy_strerror");
  if (!l.error.empty()) return l;
  // Thread-safe in the libcurl the game is built against (7.84 and later); run once here in any case.
  if (CURLcode rc = global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    l.error = "libcurl could not start (code " + std::to_string(static_cast<int>(rc)) + ")";
    return l;
  }
  l.ok = true;
  return l;
}
}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
  static const Loaded loaded = Load();
  if (!loaded.ok) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return &loaded.lib;
}

}  // namespace engine
