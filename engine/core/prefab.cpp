/*
 * Turns JSON templates into live game objects, and live objects back into JSON. A template's path
 * is resolved to a file, which is parsed within bounds, checked node by node and, when a runtime
 * exists, built once as a trial before it is cached. Building goes depth-first with the lifecycle
 * suspended; references between objects wait in the context's fixups until the tree stands, and
 * the lifecycle pass comes last. A build that fails with an AssetError has the objects made so far
 * destroyed. Cloning takes the same road: the original is serialized, then built again.
 */
#include "engine/core/prefab.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/core/json_input.h"
#include "engine/core/runtime_impl.h"

namespace engine {

namespace {
// Bounds on a template file: far beyond the largest one the game ships, well within what the loader's recursion and
// memory take.
constexpr size_t kMaxTemplateBytes = 16u << 20;
// Counts templates whose loading is still in progress, one inside the other: with 16 open, the
// next one is refused. A template already in the cache is returned before this count is looked at.
constexpr size_t kMaxPrefabNesting = 16;
// Each level of child objects costs two JSON levels, the "children" array and the object in it, so
// the 64 object levels that CheckNode accepts come to about 128 here.
JsonLimits TemplateLimits() {
  JsonLimits limits;
  limits.maxBytes = kMaxTemplateBytes;
  limits.maxDepth = 128;
  return limits;
}
}  // namespace


namespace {
// Settled on first use: a non-empty VAULTER_ASSET_DIR wins, then the folder compiled in, then
// "assets" under the working directory. A later change of the environment has no effect;
// SetAssetRoot writes through the returned reference instead.
std::string& Root() {
  static std::string r = [] {
    if (const char* e = std::getenv("VAULTER_ASSET_DIR"); e && *e) return std::string(e);
#ifdef VAULTER_DEFAULT_ASSET_DIR
    return std::string(VAULTER_DEFAULT_ASSET_DIR);
#else
    return std::string("assets");
#endif
  }();
  return r;
}

// The type is part of the key because one path may be loaded as more than one kind of asset, each
// with its own entry. The order compares types first and paths only within one type, which gives
// std::map the strict ordering it needs.
struct CacheKey {
  std::type_index type;
  std::string path;
  bool operator<(const CacheKey& o) const { return type != o.type ? type < o.type : path < o.path; }
};
std::map<CacheKey, std::shared_ptr<void>>& Cache() {
  static std::map<CacheKey, std::shared_ptr<void>> c;
  return c;
}
// Keyed by the path as requested, not by the file it led to. Anything that changes which file a
// path leads to therefore has to clear this map.
std::map<std::string, std::shared_ptr<const Prefab>>& PrefabCache() {
  static std::map<std::string, std::shared_ptr<const Prefab>> c;
  return c;
}

// The complete set of keys a node may carry. A key that the building code learns to read must be
// added here too, or CheckNode refuses the template; "comment" is accepted and then ignored by the
// builder.
const char* const kNodeKeys[] = {"name", "active", "tag", "layer", "position", "rotation", "scale",
                                 "rect", "components", "children", "prefab", "comment"};
const char* const kRectKeys[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"};

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

// ---- checking ---------------------------------------------------------------------------------------------------
std::string CheckNode(const Json& node, const std::string& where, int depth) {
  // The result is the first problem found, as text, or an empty string for a valid node. The root
  // has depth 0, so a node 64 levels below it still passes and one at 65 is refused. A nested
  // prefab is checked here only for having a string as its path; opening it is left to the build.
  if (depth > 64) return where + ": objects nested too deeply";
  if (!node.is_object()) return where + ": an object node must be a JSON object";
  // An unknown key is an error rather than being skipped, so a misspelt "postion" is reported
  // instead of leaving the object silently at its default place.
  for (auto it = node.begin(); it != node.end(); ++it) {
    bool known = false;
    for (const char* k : kNodeKeys) known = known || it.key() == k;
    if (!known) return where + ": unknown key \"" + it.key() + "\"";
  }
  if (node.contains("name") && !node["name"].is_string()) return where + ": \"name\" must be a string";
  std::string here = where;
  // A missing key passes, since all of these are optional. The predicates test the JSON type
  // before they read the value: a "layer" of "5" fails as a non-integer and never reaches
  // get<int>, which would throw.
  auto expect = [&](const char* key, auto pred, const char* what) -> std::string {
    if (node.contains(key) && !pred(node[key])) return here + ": \"" + key + "\" must be " + what;
    return {};
  };
  for (auto e : {expect("active", [](const Json& j) { return j.is_boolean(); }, "true or false"),
                 expect("tag", [](const Json& j) { return j.is_string(); }, "a string"),
                 expect("layer", [](const Json& j) { return j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < 32; }, "an integer 0-31"),
                 expect("prefab", [](const Json& j) { return j.is_string(); }, "a resource path")})
    if (!e.empty()) return e;
  // ApplyTransform later reads elements 0 to 2 without looking at the size, so the shape of the
  // array has to be proved here.
  for (const char* key : {"position", "rotation", "scale"})
    if (node.contains(key))
      if (auto e = detail::CheckFloatArray<3>(node[key]); !e.empty()) return here + ": \"" + key + "\": " + e;
  if (node.contains("rect")) {
    const Json& r = node["rect"];
    if (!r.is_object()) return here + ": \"rect\" must be an object";
    for (auto it = r.begin(); it != r.end(); ++it) {
      bool known = false;
      for (const char* k : kRectKeys) known = known || it.key() == k;
      if (!known) return here + ": rect: unknown key \"" + it.key() + "\"";
      if (auto e = detail::CheckFloatArray<2>(it.value()); !e.empty()) return here + ": rect." + it.key() + ": " + e;
    }
  }
  if (node.contains("components")) {
    const Json& cs = node["components"];
    if (!cs.is_array()) return here + ": \"components\" must be an array";
    for (auto& c : cs) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return here + ": every component needs a \"type\" string";
      std::string type = c["type"].get<std::string>();
      // The check depends on the registry, so component types must be registered before a template
      // that uses them is validated. A registered type without a create function can serve as a
      // base but cannot be placed on an object.
      const TypeInfo* t = TypeRegistry::Find(type);
      if (!t) return here + ": unknown component type \"" + type + "\"";
      if (!t->create) return here + ": component type \"" + type + "\" is abstract";
      for (auto it = c.begin(); it != c.end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "enabled") {
          if (!it.value().is_boolean()) return here + " · " + type + ".enabled: must be true or false";
          continue;
        }
        // Each field judges its own value without a component existing yet, so a bad value is
        // found before anything is built.
        const FieldInfo* f = t->FindField(it.key());
        if (!f) return here + " · " + type + ": unknown field \"" + it.key() + "\"";
        if (auto e = f->check(it.value()); !e.empty()) return here + " · " + type + "." + it.key() + ": " + e;
      }
    }
  }
  if (node.contains("children")) {
    const Json& ch = node["children"];
    if (!ch.is_array()) return here + ": \"children\" must be an array";
    for (auto& c : ch) {
      // The label mirrors what the build will do: a node without a name is called "GameObject", as
      // in BuildTree. "?" stands for a child that is no object or whose name is no string; the
      // call below then reports that child.
      const bool named = c.is_object() && c.contains("name") && c["name"].is_string();
      std::string childName = named ? c["name"].get<std::string>() : c.is_object() && !c.contains("name") ? "GameObject" : "?";
      // The "(root)" label is dropped from the paths of children, so a message names "Form/Play"
      // and not "(root)/Form/Play", the form in which Transform::Find takes paths.
      if (auto e = CheckNode(c, Join(where == "(root)" ? "" : where, childName), depth + 1); !e.empty()) return e;
    }
  }
  return {};
}

// ---- building -----------------------------------------------------------------------------------------------------
void ApplyTransform(GameObject* g, const Json& node) {
  Transform& t = g->transform();
  // The rectangle goes first because the position step below reads the local position that follows
  // from it. An object without a RectTransform skips it, which can happen when a prefab instance
  // carries "rect" but the prefab's own root is a plain object.
  if (node.contains("rect")) {
    if (auto* rt = g->rectTransform()) {
      const Json& r = node["rect"];
      // A key that is not given keeps the current value, so an instance can change just
      // "sizeDelta" and leave the prefab's anchors alone.
      auto v2 = [&](const char* k, Vector2 def) {
        return r.contains(k) ? Vector2{r[k][0].get<float>(), r[k][1].get<float>()} : def;
      };
      rt->anchorMin = v2("anchorMin", rt->anchorMin);
      rt->anchorMax = v2("anchorMax", rt->anchorMax);
      rt->pivot = v2("pivot", rt->pivot);
      rt->anchoredPosition = v2("anchoredPosition", rt->anchoredPosition);
      rt->sizeDelta = v2("sizeDelta", rt->sizeDelta);
    }
  }
  auto v3 = [&](const char* k) { return Vector3{node[k][0].get<float>(), node[k][1].get<float>(), node[k][2].get<float>()}; };
  if (node.contains("position")) {
    Vector3 p = v3("position");
    // With a rectangle, x and y belong to the layout and only z is taken from "position": [5, 6,
    // 2] sets z to 2 and leaves x and y where the anchors put them.
    if (g->rectTransform() && node.contains("rect")) {
      Vector3 lp = t.localPosition();
      lp.z = p.z;
      t.localPosition(lp);
    } else {
      t.localPosition(p);
    }
  }
  if (node.contains("rotation")) t.localRotation(Quaternion::Euler(v3("rotation")));
  if (node.contains("scale")) t.localScale(v3("scale"));
}

void ReadComponents(GameObject* g, const Json& node, LoadContext& ctx, const std::string& where) {
  if (!node.contains("components")) return;
  for (auto& c : node["components"]) {
    std::string type = c["type"].get<std::string>();
    // Types and fields are tested again although CheckNode did so, because InstantiateNode and
    // InstantiateSceneObjects build whatever JSON they are handed without validating it. The lines
    // after each Fail use the pointer, so they count on Fail throwing.
    const TypeInfo* t = TypeRegistry::Find(type);
    ctx.where = where + " · " + type;
    if (!t) ctx.Fail("unknown component type \"" + type + "\"");
    if (!t->create) ctx.Fail("component type \"" + type + "\" is abstract");
    // The component joins the object before its fields are read. The callers keep the lifecycle
    // suspended meanwhile, so that Awake does not meet half-filled fields.
    Component* comp = g->AddComponent(t->create());
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        comp->enabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = t->FindField(it.key());
      // Updated for each field, so that a failure names the exact object, component and field it
      // came from.
      ctx.where = where + " · " + type + "." + it.key();
      if (!f) ctx.Fail("unknown field");
      if (auto e = f->check(it.value()); !e.empty()) ctx.Fail(e);
      f->read(comp, it.value(), ctx);
    }
  }
}

// Declared ahead because BuildTree and BuildPrefabInstance call each other. Both add to the same
// `created` list, in creation order, so that a failure deep inside a nested prefab can still be
// cleaned up by the outermost caller.
GameObject* BuildTree(const Json& node, LoadContext& ctx, Transform* parent, const std::string& where,
                      std::vector<Ref<GameObject>>& created);

// An instance of another prefab: built with its own context (its paths are relative to its own root).
GameObject* BuildPrefabInstance(const Json& node, LoadContext& outer, Transform* parent, const std::string& where,
                                std::vector<Ref<GameObject>>& created) {
  std::string path = node["prefab"].get<std::string>();
  std::string error;
  // The first load of a nested prefab runs its own trial build inside this one, which is how a
  // loop of prefabs comes to light.
  auto prefab = Resources::TryLoad(path, &error);
  outer.where = where;
  if (!prefab) outer.Fail("prefab \"" + path + "\" cannot be loaded: " + error);
  LoadContext inner;
  inner.file = prefab->file();
  GameObject* root = BuildTree(prefab->root(), inner, parent, "", created);
  inner.resolve = [root](const std::string& p) -> GameObject* {
    if (p == "." || p.empty()) return root;
    Transform* t = root->transform().Find(p);
    return t ? &t->gameObject() : nullptr;
  };
  // The inner references are settled before the outer node adds its children, so a path in the
  // prefab's file cannot land on an object that this instance brings along.
  for (auto& f : inner.fixups) f();
  // From here on the instance's own keys are laid over what the prefab built. Keys that are absent
  // leave the prefab's values. For "active" only false acts: true does not wake a root that the
  // prefab's file made inactive.
  if (node.contains("name")) root->name(node["name"].get<std::string>());
  if (node.contains("tag")) root->tag(node["tag"].get<std::string>());
  if (node.contains("layer")) root->layer(node["layer"].get<int>());
  ApplyTransform(root, node);
  if (node.contains("active") && !node["active"].get<bool>()) root->SetActive(false);
  // Components and children written on the instance use the outer context, so their object paths
  // start at the outer root. The components are added beside those of the prefab; they do not edit
  // them.
  ReadComponents(root, node, outer, where);
  if (node.contains("children"))
    for (auto& c : node["children"]) {
      std::string childName = c.value("name", std::string("GameObject"));
      BuildTree(c, outer, &root->transform(), Join(where, childName), created);
    }
  return root;
}

GameObject* BuildTree(const Json& node, LoadContext& ctx, Transform* parent, const std::string& where,
                      std::vector<Ref<GameObject>>& created) {
  if (node.contains("prefab")) return BuildPrefabInstance(node, ctx, parent, where, created);
  bool rect = node.contains("rect");
  auto& im = Runtime::Current().impl();
  GameObject* g = im.NewObject(node.value("name", std::string("GameObject")), rect);
  created.emplace_back(g);
  if (node.contains("tag")) g->tag(node["tag"].get<std::string>());
  if (node.contains("layer")) g->layer(node["layer"].get<int>());
  if (node.contains("active") && !node["active"].get<bool>()) g->SetActive(false);
  // The parent comes before the pose, because a RectTransform works out its local position from
  // the parent's rectangle. Passing false keeps the local pose, which is what the template
  // describes.
  if (parent) g->transform().SetParent(parent, false);
  ApplyTransform(g, node);
  ReadComponents(g, node, ctx, where);
  if (node.contains("children"))
    for (auto& c : node["children"]) {
      std::string childName = c.value("name", std::string("GameObject"));
      BuildTree(c, ctx, &g->transform(), Join(where, childName), created);
    }
  return g;
}

void DiscardTree(std::vector<Ref<GameObject>>& created) {
  auto& im = Runtime::Current().impl();
  // Newest first, so children go before the parents that were made ahead of them. A Ref whose
  // object has already gone yields null and is skipped.
  for (auto it = created.rbegin(); it != created.rend(); ++it)
    if (GameObject* g = it->get()) im.DestroyNow(g);
}
}  // namespace

// ---- Resources ----------------------------------------------------------------------------------------------------
namespace {
// Folders laid over the resource folder, oldest first.
std::vector<std::string>& Mounts() {
  static std::vector<std::string> mounts;
  return mounts;
}
}  // namespace

const std::string& Resources::AssetRoot() { return Root(); }
// Cached entries are keyed by relative path and may have come from the old folder, so they are
// dropped.
void Resources::SetAssetRoot(std::string dir) {
  Root() = std::move(dir);
  ClearCache();
}

std::string Resources::FullPath(const std::string& relative, const std::string& extension) {
  // An empty result means the path is refused. A leading slash would make it absolute, and a
  // backslash could act as a separator that the segment check below does not split on.
  if (relative.empty() || relative[0] == '/' || relative.find('\\') != std::string::npos) return {};
  // Refuse any ".." segment: resource paths never leave the resource folder.
  size_t start = 0;
  // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    std::string seg = relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (seg == "..") return {};
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The folder mounted last wins, but only for files it really holds; everything else falls
  // through to older mounts and then to the root folder. The path under the root is returned
  // without a test for existence, so callers test it themselves.
  for (auto it = Mounts().rbegin(); it != Mounts().rend(); ++it) {
    std::string over = *it + "/" + relative + extension;
    if (files::Exists(over)) return over;
  }
  return Root() + "/" + relative + extension;
}

void Resources::Mount(const std::string& folder) {
  // Removing the folder first means that mounting it again moves it to the top instead of listing
  // it twice.
  Unmount(folder);
  Mounts().push_back(folder);
  ClearCache();
}

void Resources::Unmount(const std::string& folder) {
  std::erase(Mounts(), folder);
  ClearCache();
}

bool Resources::Exists(const std::string& relative, const std::string& extension) {
  std::string p = FullPath(relative, extension);
  return !p.empty() && files::Exists(p);
}

std::string Resources::Validate(const Json& node, const std::string& file, const std::string& root) {
  std::string e = CheckNode(node, root, 0);
  return e.empty() ? e : file + ": " + e;
}

std::shared_ptr<const Prefab> Resources::TryLoad(const std::string& path, std::string* error) {
  auto& cache = PrefabCache();
  // A hit returns at once and leaves *error untouched. Failures are not stored, so a template that
  // has been repaired loads on the next call.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string full = FullPath(path, ".json");
  auto fail = [&](const std::string& why) -> std::shared_ptr<const Prefab> {
    if (error) *error = why;
    return nullptr;
  };
  if (full.empty()) return fail("\"" + path + "\" is not a resource path inside the resource folder");
  if (!files::Exists(full)) return fail(full + ": no such resource file");
  // Templates are edited by hand: read within bounds, so a broken one is a message and never a crash.
  std::string why;
  auto text = files::ReadLimited(full, kMaxTemplateBytes, &why);
  if (!text) return fail(why);
  auto parsed = ParseJsonInput(*text, TemplateLimits(), &why);
  if (!parsed) return fail(full + ": " + why);
  Json j = std::move(*parsed);
  // Validation has to come before the trial build, which indexes arrays and converts values
  // without checking them again.
  if (auto e = Validate(j, full); !e.empty()) return fail(e);
  auto prefab = std::make_shared<const Prefab>(path, full, std::move(j));
  // A prefab that holds itself, directly or through others, would build forever: refuse it by the chain of files.
  static std::vector<std::string> opening;
  // If A holds B and B holds A, the trial build of A opens B, whose trial build asks for A while A
  // is still on the list, and the load fails there. The message shows the chain as "A > B > A".
  if (std::find(opening.begin(), opening.end(), path) != opening.end() || opening.size() >= kMaxPrefabNesting) {
    std::string chain;
    for (const std::string& p : opening) chain += p + " > ";
    return fail(full + ": prefabs hold each other in a loop or nest more than " + std::to_string(kMaxPrefabNesting) +
                " deep (" + chain + path + ")");
  }
  opening.push_back(path);
  // Takes the path off the list on each way out, failures included; a path left behind would make
  // the next load of that template look like a loop.
  struct Closing {
    std::vector<std::string>& list;
    ~Closing() { list.pop_back(); }
  } closing{opening};
  // A trial build catches what only the whole tree can tell: object paths that name nothing, nested prefabs.
  if (Runtime::CurrentOrNull()) {
    // Without a runtime there is nowhere to put objects, so this step is skipped and the template
    // is cached on the strength of Validate alone.
    auto& im = Runtime::Current().impl();
    std::vector<Ref<GameObject>> created;
    LoadContext ctx;
    ctx.file = full;
    // A counter and not a flag, because a trial build can run inside another build: leaving the
    // inner one must not resume the lifecycle for the outer one.
    im.lifecycleSuspended++;
    try {
      GameObject* root = BuildTree(prefab->root(), ctx, nullptr, "", created);
      ctx.resolve = [root](const std::string& p) -> GameObject* {
        if (p == "." || p.empty()) return root;
        Transform* t = root->transform().Find(p);
        return t ? &t->gameObject() : nullptr;
      };
      for (auto& f : ctx.fixups) f();
    } catch (const AssetError& e) {
      im.lifecycleSuspended--;
      DiscardTree(created);
      return fail(e.what());
    }
    im.lifecycleSuspended--;
    // The trial objects are thrown away on success too; what is kept is the parsed JSON, which
    // each later instance is built from.
    DiscardTree(created);
  }
  cache[path] = prefab;
  return prefab;
}

std::shared_ptr<const Prefab> Resources::Load(const std::string& path) {
  std::string error;
  auto p = TryLoad(path, &error);
  if (!p) Debug::LogError("Resources.Load(\"" + path + "\") failed: " + error);
  return p;
}

void Resources::ClearCache() {
  // Drops the cache's own shares. Assets and prefabs still held through a shared_ptr elsewhere
  // stay alive, and the next load reads the file afresh.
  Cache().clear();
  PrefabCache().clear();
}

std::shared_ptr<void> Resources::detail::CacheGet(std::type_index type, const std::string& path, bool* found) {
  auto& c = Cache();
  auto it = c.find({type, path});
  *found = it != c.end();
  // `found` is separate from the result so that a stored null can be told from a path that was
  // never cached.
  return *found ? it->second : nullptr;
}
void Resources::detail::CachePut(std::type_index type, const std::string& path, std::shared_ptr<void> value) {
  Cache()[{type, path}] = std::move(value);
}
void Resources::detail::LogLoadError(const std::string& path, const std::string& error) {
  Debug::LogError("Resource \"" + path + "\" cannot be loaded: " + error);
}

// ---- Instantiate --------------------------------------------------------------------------------------------------
GameObject* InstantiateNode(const Json& node, const std::string& file, Transform* parent, bool worldPositionStays) {
  auto& im = Runtime::Current().impl();
  std::vector<Ref<GameObject>> created;
  LoadContext ctx;
  ctx.file = file;
  GameObject* root = nullptr;
  im.lifecycleSuspended++;
  try {
    // Built without a parent: until the tree is complete it stays apart from the target hierarchy,
    // so a failure leaves the caller's objects as they were.
    root = BuildTree(node, ctx, nullptr, "", created);
    ctx.resolve = [root](const std::string& p) -> GameObject* {
      if (p == "." || p.empty()) return root;
      Transform* t = root->transform().Find(p);
      return t ? &t->gameObject() : nullptr;
    };
    for (auto& f : ctx.fixups) f();
  } catch (...) {
    im.lifecycleSuspended--;
    // Cleans up after an exception of whatever kind and passes it on; the Instantiate overloads
    // turn an AssetError into a log line and a null result.
    DiscardTree(created);
    throw;
  }
  im.lifecycleSuspended--;
  // Attached before the lifecycle pass, so Awake already sees the final parent.
  if (parent) root->transform().SetParent(parent, worldPositionStays);
  // Awake and OnEnable for the whole tree, now that every field and reference is in place.
  im.RunLifecyclePass(root);
  return root;
}

std::vector<GameObject*> InstantiateSceneObjects(const Json& objects, const std::string& file) {
  auto& im = Runtime::Current().impl();
  std::vector<Ref<GameObject>> created;
  std::vector<GameObject*> roots;
  LoadContext ctx;
  ctx.file = file;
  im.lifecycleSuspended++;
  try {
    // All roots share one context and are finished before the fixups run, so an object under one
    // root may refer to an object under another, whatever their order in the file.
    for (auto& o : objects) roots.push_back(BuildTree(o, ctx, nullptr, o.value("name", std::string("GameObject")), created));
    // Scene paths start with a root object's name.
    ctx.resolve = [&roots](const std::string& p) -> GameObject* {
      // "Canvas/MainPanel/Form" is split into the root name "Canvas" and the rest,
      // "MainPanel/Form", which Find takes. Without a slash, substr(0, npos) yields the whole path
      // and the root itself is the answer.
      size_t slash = p.find('/');
      std::string rootName = p.substr(0, slash);
      // Roots may share a name: one that lacks the rest of the path is passed over, and the first
      // root that has it wins.
      for (GameObject* r : roots) {
        if (r->name() != rootName) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().Find(p.substr(slash + 1))) return &t->gameObject();
      }
      return nullptr;
    };
    for (auto& f : ctx.fixups) f();
  } catch (...) {
    im.lifecycleSuspended--;
    DiscardTree(created);
    throw;
  }
  im.lifecycleSuspended--;
  // Starts after the last root is complete, so an Awake under the first root can already find
  // objects under the others.
  for (GameObject* r : roots) im.RunLifecyclePass(r);
  return roots;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
  try {
    return InstantiateNode(prefab.root(), prefab.file(), parent, worldPositionStays);
  } catch (const AssetError& e) {
    Debug::LogError(std::string("Instantiate failed: ") + e.what());
    return nullptr;
  }
}

GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab, Transform* parent) {
  if (!prefab) {
    Debug::LogError("Instantiate: the prefab is missing");
    return nullptr;
  }
  return Instantiate(*prefab, parent, false);
}

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
  if (!prefab.prefab) {
    Debug::LogError("Instantiate: prefab \"" + prefab.path + "\" is missing");
    return nullptr;
  }
  return Instantiate(*prefab.prefab, parent, false);
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  // A copy, since the prefab's JSON is shared by all its users and must not change.
  Json node = prefab.root();
  // Place before Awake runs, as the phone engine does.
  node.erase("position");
  node.erase("rotation");
  GameObject* g = nullptr;
  try {
    g = InstantiateNode(node, prefab.file(), parent, false);
  } catch (const AssetError& e) {
    Debug::LogError(std::string("Instantiate failed: ") + e.what());
    return nullptr;
  }
  g->transform().position(position);
  g->transform().rotation(rotation);
  return g;
}

Json SerializeObject(const GameObject& root) {
  SaveContext ctx;
  // Builds the path from the object upwards: "Play" becomes "Form/Play" when its parent Form is
  // passed, and the climb ends at the root, whose name is left out, as the resolvers expect. An
  // object outside the tree gives an empty string.
  ctx.pathOf = [&root](const GameObject* g) -> std::string {
    if (g == &root) return ".";
    std::string p;
    for (const Transform* t = &g->transform(); t; t = t->parent()) {
      if (&t->gameObject() == &root) return p;
      p = p.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + p;
    }
    return {};
  };
  std::function<Json(const GameObject&)> write = [&](const GameObject& g) {
    Json n = Json::object();
    n["name"] = g.name();
    // Values equal to a new object's defaults are left out, because BuildTree arrives at the same
    // state without them.
    if (!g.activeSelf()) n["active"] = false;
    if (g.tag() != "Untagged") n["tag"] = g.tag();
    if (g.layer() != 0) n["layer"] = g.layer();
    const Transform& t = g.transform();
    if (auto* rt = g.rectTransform()) {
      n["rect"] = {{"anchorMin", {rt->anchorMin.x, rt->anchorMin.y}},
                   {"anchorMax", {rt->anchorMax.x, rt->anchorMax.y}},
                   {"pivot", {rt->pivot.x, rt->pivot.y}},
                   {"anchoredPosition", {rt->anchoredPosition.x, rt->anchoredPosition.y}},
                   {"sizeDelta", {rt->sizeDelta.x, rt->sizeDelta.y}}};
      // x and y are written as zeros because ApplyTransform takes only z when "rect" is present;
      // the layout fields above carry the rest.
      n["position"] = {0.0f, 0.0f, t.localPosition().z};
    } else {
      Vector3 p = t.localPosition();
      n["position"] = {p.x, p.y, p.z};
    }
    Vector3 e = t.localEulerAngles();
    n["rotation"] = {e.x, e.y, e.z};
    Vector3 s = t.localScale();
    n["scale"] = {s.x, s.y, s.z};
    Json comps = Json::array();
    for (auto& c : g.components()) {
      // The transform sits in the component list as well, but its state has been written as pose
      // keys, and the new object gets a transform of its own.
      if (c.get() == &g.transform()) continue;
      const TypeInfo* ti = TypeRegistry::Find(typeid(*c));
      if (!ti || !ti->create) continue;  // types added in code only are not part of the clone
      Json cj = Json::object();
      cj["type"] = ti->name;
      if (!c->enabled()) cj["enabled"] = false;
      for (const FieldInfo* f : ti->AllFields()) cj[f->name] = f->write(c.get(), ctx);
      comps.push_back(std::move(cj));
    }
    if (!comps.empty()) n["components"] = std::move(comps);
    Json kids = Json::array();
    for (Transform* k : t.children()) kids.push_back(write(k->gameObject()));
    if (!kids.empty()) n["children"] = std::move(kids);
    return n;
  };
  return write(root);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  Json node = SerializeObject(original);
  GameObject* g = nullptr;
  try {
    // Place the clone where the original is before Awake, so it starts at the original's pose.
    node.erase("position");
    node.erase("rotation");
    g = InstantiateNode(node, "(clone of " + original.name() + ")", nullptr, false);
  } catch (const AssetError& e) {
    Debug::LogError(std::string("Instantiate failed: ") + e.what());
    return nullptr;
  }
  g->name(original.name() + "(Clone)");
  g->transform().position(original.transform().position());
  g->transform().rotation(original.transform().rotation());
  // The clone stands unparented at the original's world pose by now. With worldPositionStays it
  // keeps that pose under the parent; otherwise the same numbers become its local pose.
  if (parent) g->transform().SetParent(parent, worldPositionStays);
  return g;
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject* g = Instantiate(original, parent, true);
  if (g) {
    // These setters work in world space and run with the parent attached, so the given pose holds
    // wherever the parent stands.
    g->transform().position(position);
    g->transform().rotation(rotation);
  }
  return g;
}

}  // namespace engine
