// Vaulter engine — prefabs, packaged resources and instantiation.
//
// A prefab is a JSON file under assets/ describing one tree of objects:
//
//   { "name": "MainPanel", "active": true, "tag": "Untagged", "layer": 5,
//     "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],          // local transform (Euler degrees)
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],  // present: the object gets a
//               "anchoredPosition": [0,0], "sizeDelta": [0,0] },            //          RectTransform
//     "components": [ { "type": "Image", "enabled": true, "sprite": "UI/Sprites/card", "color": "#ffffff" },
//                     { "type": "MainPanel", "playBtn": "Form/Play" } ],   // object paths from the file's root
//     "children": [ { ... } ] }
//
// A node may instead be an instance of another prefab: { "prefab": "UI/Btn/FDBtn", "name": "...", "position": ...,
// "components": [...] } — name, transform, rect and active override the prefab's root, listed components are added.
// Every type and field is checked when the file is loaded; an unknown type or field, a field of the wrong JSON type or
// a path that names no object fails the load with a message naming the file and the path inside it.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

class Prefab {
 public:
  Prefab(std::string resourcePath, std::string file, Json root)
      : resourcePath_(std::move(resourcePath)), file_(std::move(file)), root_(std::move(root)) {}
  const std::string& resourcePath() const { return resourcePath_; }  // "UI/MainPanel"
  const std::string& file() const { return file_; }                  // full file path, for messages
  const Json& root() const { return root_; }

 private:
  std::string resourcePath_, file_;
  Json root_;
};

namespace Resources {
/// Root folder of the packaged resources (assets/). Defaults to $VAULTER_ASSET_DIR, else the build's source tree.
const std::string& AssetRoot();
void SetAssetRoot(std::string dir);
/// Full path of a resource file ("UI/MainPanel", ".json" → ".../assets/UI/MainPanel.json"). Empty when the
/// relative path is absolute or climbs out of the resource folder.
std::string FullPath(const std::string& relative, const std::string& extension = "");
bool Exists(const std::string& relative, const std::string& extension = "");
/// Lays a folder of resources over the resource folder (a loaded asset bundle): FullPath finds a file there first,
/// the folder mounted last winning. Both clear the caches.
void Mount(const std::string& folder);
void Unmount(const std::string& folder);

/// Loads and checks a prefab ("UI/MainPanel" → assets/UI/MainPanel.json). Cached. On failure logs an error naming
/// the file and returns nullptr.
std::shared_ptr<const Prefab> Load(const std::string& path);
/// As Load, but hands the error message to the caller instead of logging it.
std::shared_ptr<const Prefab> TryLoad(const std::string& path, std::string* error);
/// Checks a prefab or scene node tree; returns the first error ("file: path: message") or empty. `root` names the
/// node itself in messages (a scene's root objects go by their names; its children follow as "root/child").
std::string Validate(const Json& node, const std::string& file, const std::string& root = "(root)");

/// Typed cache for other resource kinds: T provides `static std::shared_ptr<T> LoadFromFile(const std::string&
/// fullPathWithoutExtension, std::string* error)`. Returns nullptr (and logs once) when loading fails.
template <class T>
std::shared_ptr<T> LoadAsset(const std::string& path);
void ClearCache();

namespace detail {
std::shared_ptr<void> CacheGet(std::type_index type, const std::string& path, bool* found);
void CachePut(std::type_index type, const std::string& path, std::shared_ptr<void> value);
void LogLoadError(const std::string& path, const std::string& error);
}  // namespace detail
}  // namespace Resources

/// Builds the prefab's tree under `parent` (the root of the active scene when null). Every component gets Awake
/// (and OnEnable when active) before this returns. Returns nullptr (and logs) when the file's content is invalid.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Clones a live object tree through its serialised fields. References inside the tree point at the clones;
/// references outside it are shared.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = true);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

/// Writes a live object tree as a prefab node (the format above).
Json SerializeObject(const GameObject& root);
/// Builds objects from a node (a prefab root or a scene's object), reporting errors as AssetError.
GameObject* InstantiateNode(const Json& node, const std::string& file, Transform* parent, bool worldPositionStays);

// ---- template definitions ----------------------------------------------------------------------------------------
template <class T>
std::shared_ptr<T> Resources::LoadAsset(const std::string& path) {
  bool found = false;
  auto cached = detail::CacheGet(typeid(T), path, &found);
  if (found) return std::static_pointer_cast<T>(cached);
  std::string error;
  std::string full = FullPath(path);
  std::shared_ptr<T> value;
  if (full.empty()) error = "the path leaves the resource folder";
  else value = T::LoadFromFile(full, &error);
  if (!value) detail::LogLoadError(path, error);
  detail::CachePut(typeid(T), path, value);
  return value;
}

}  // namespace engine
