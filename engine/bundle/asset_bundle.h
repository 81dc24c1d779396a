// Vaulter engine — asset bundles: zip archives of resources laid over the resource folder while they are loaded.
//
//   std::string error;
//   auto bundle = engine::AssetBundle::LoadFromCacheOrDownload("/home/me/.local/share/vaulter/bundles/bonus.zip",
//                                                              1, &error);
//   if (!bundle) Debug::LogError(error);                   // names the archive and what is wrong with it
//   SceneManager::LoadScene("BonusLevel");                 // scenes/BonusLevel.json from the bundle
//   bundle->Unload();                                      // (or let the last shared_ptr go)
//
// An archive holds resources by their resource paths ("scenes/BonusLevel.json", "levels/bonus.json",
// "Sky/aurora.png"). Loading unpacks it once into the bundle cache of the data folder (<data>/bundle-cache/, one
// folder per archive, version and file stamp) and mounts that folder over Resources, so every loader (scenes,
// prefabs, levels, pictures, sounds) finds the bundle's files first. The archive is checked before anything is
// written: an entry whose path climbs out ("..", an absolute path, a backslash), a link, an entry larger than the
// entry cap, or more bytes or entries than the archive caps refuse the whole bundle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AssetBundle {
 public:
  struct Limits {
    uint64_t maxEntryBytes = 64ull << 20;
    uint64_t maxTotalBytes = 256ull << 20;
    uint64_t maxEntries = 10000;
  };
  static Limits& limits();

  /// Loads the archive at `path` (a file path, or a file:// address) from the cache, unpacking it there first when
  /// the cache has no copy of this version. nullptr with `error` set when it cannot.
  static std::shared_ptr<AssetBundle> LoadFromCacheOrDownload(const std::string& path, int version, std::string* error);
  /// The bundle cache can be used (its folder exists or can be made).
  static bool CacheReady();
  /// <persistent data>/bundle-cache.
  static std::string CacheFolder();

  ~AssetBundle();
  /// Takes the bundle's files off the resource folder again.
  void Unload();
  bool loaded() const { return loaded_; }
  const std::string& archive() const { return archive_; }
  /// The unpacked folder mounted over Resources.
  const std::string& folder() const { return folder_; }

 private:
  AssetBundle(std::string archive, std::string folder);
  std::string archive_, folder_;
  bool loaded_ = true;
};

/// Unpacks `archive` into `destination` after checking every entry (the rules above). False with `error` set;
/// nothing is left in `destination` then.
bool UnpackBundle(const std::string& archive, const std::string& destination, const AssetBundle::Limits& limits,
                  std::string* error);

}  // namespace engine
