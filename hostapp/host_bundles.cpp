/*
 * Names the bundles folder under the persistent data path and lists the zip archives directly
 * inside a folder.
 */
#include "hostapp/host_bundles.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/application.h"

namespace hostapp {

namespace fs = std::filesystem;

std::string BundlesFolder() { return engine::Application::persistentDataPath() + "/bundles"; }

std::vector<std::string> ListBundles(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != ".zip") continue;
    if (e.path().filename().string().rfind('.', 0) == 0) continue;  // hidden files
    out.push_back(e.path().string());
  }
  // Directory iteration has no specified order, so this sort is what gives the list its name
  // order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace hostapp
