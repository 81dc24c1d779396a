// Vaulter desktop host — the asset bundles it names to the game ("onAbPath").
//
// The player (or the installer) drops bundles, zip archives of assets, into the bundles folder of the game's data
// folder ($XDG_DATA_HOME/vaulter/bundles/, or <--data-dir>/bundles/); the host answers "onAbPath" with the
// full paths of the ".zip" files there, in name order, as a JSON array ("callAbPath").
#pragma once

#include <string>
#include <vector>

namespace hostapp {

/// The bundles folder of the current data folder.
std::string BundlesFolder();
/// The ".zip" files of `folder`, full paths in name order; empty when the folder does not exist.
std::vector<std::string> ListBundles(const std::string& folder);

}  // namespace hostapp
