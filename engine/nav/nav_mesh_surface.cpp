/*
 * Bakes the ground below an object into a NavMesh and keeps track of which surface agents should
 * use. Bake collects world-space triangles, hashes them with the settings, and tries the cache
 * file of that name before building afresh. Only a successful bake makes the surface `current`, a
 * variable shared by all surfaces. Enabling a baked surface claims that place again, and disabling
 * or destroying it gives the place up.
 */
#include "engine/nav/nav_mesh_surface.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/physics/collider.h"

namespace engine {

REFLECT(NavMeshSurface, layerMask, settings, cacheAboveMs);

namespace {

Ref<NavMeshSurface> current;

// FNV-1a over the bytes of the ground and the settings: the same ground gives the same cache file.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  // Carries on from the hash so far, so the order of the Add calls is part of the key.
  void Add(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
};

// The key is padded to 16 hex digits, so 0xab gives "/00000000000000ab.bin". That is 21
// characters, within the buffer.
std::string CacheFile(uint64_t key) {
  std::string dir = NavMeshSurface::cacheFolder;
  if (dir.empty()) dir = Application::persistentDataPath() + "/navmesh";
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx.bin", static_cast<unsigned long long>(key));
  return dir + name;
}

}  // namespace

// Earlier results are cleared first, so a failed bake leaves no old mesh behind and Current()
// stops returning this surface.
bool NavMeshSurface::Bake() {
  const auto start = std::chrono::steady_clock::now();
  mesh_.reset();
  error_.clear();
  fromCache_ = false;
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  for (MeshCollider* c : gameObject().GetComponentsInChildren<MeshCollider>()) {
    // Each layer is one bit: layer 3 tests 1 << 3 = 8. The default mask of -1 has all bits set.
    if (!c->enabled() || !(layerMask & (1 << c->gameObject().layer()))) continue;
    // A collider's indices count from its own first vertex. If 4 vertices are already gathered,
    // its index 2 becomes 6.
    const int base = static_cast<int>(vertices.size());
    const Transform& t = c->transform();
    for (const Vector3& v : c->vertices) vertices.push_back(t.TransformPoint(v));
    for (int i : c->triangles) triangles.push_back(base + i);
  }
  Hasher hash;
  // These are world positions, so moving the ground changes the key as much as reshaping it does.
  hash.Add(vertices.data(), vertices.size() * sizeof(Vector3));
  hash.Add(triangles.data(), triangles.size() * sizeof(int));
  // Each setting that NavMesh::Build reads must be listed here; otherwise changing it would bring
  // back a mesh built with the old value.
  for (float f : {settings.cellSize, settings.cellHeight, settings.agentRadius, settings.agentHeight,
                  settings.agentMaxClimb, settings.maxSlope})
    hash.Add(&f, sizeof f);
  const std::string cache = CacheFile(hash.h);
  // A cache file is never near this size; anything larger is not one of ours.
  if (auto bytes = files::ReadLimited(cache, 64u << 20)) {
    // Null for bytes that don't form a tile, in which case the build below runs as if there were
    // no file.
    mesh_ = NavMesh::FromData(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    fromCache_ = mesh_ != nullptr;
  }
  if (!mesh_) mesh_ = NavMesh::Build(vertices, triangles, settings, &error_);
  // Taken before the cache is written, so the time covers gathering, reading and building but not
  // saving.
  bakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!mesh_) {
    Debug::LogWarning("NavMeshSurface \"" + transform().path() + "\": " + error_);
    return false;
  }
  if (!fromCache_ && bakeMs_ > cacheAboveMs) {
    const auto& data = mesh_->Data();
    std::string err;
    // CacheFile puts a slash before the name, so one is always found.
    const size_t slash = cache.rfind('/');
    // A failed write costs only the time saved on a later bake, so it is logged and the bake still
    // succeeds.
    if (!files::MakeDirs(cache.substr(0, slash)) ||
        !files::WriteAtomic(cache, std::string(data.begin(), data.end()), &err))
      Debug::LogWarning("NavMeshSurface: the navigation mesh could not be cached in " + cache + ": " + err);
  }
  current = this;
  return true;
}

// Tested on each call, since the stored surface may have lost its mesh in a failed bake or be
// inactive. There is no falling back to a surface baked earlier.
NavMeshSurface* NavMeshSurface::Current() {
  NavMeshSurface* s = current.get();
  return s && s->isActiveAndEnabled() && s->mesh_ ? s : nullptr;
}

// A mesh survives being disabled, so switching the surface back on needs no new bake.
void NavMeshSurface::OnEnable() {
  if (mesh_) current = this;
}

// Another surface may have taken over since; that one must stay.
void NavMeshSurface::OnDisable() {
  if (current.get() == this) current.reset();
}

void NavMeshSurface::OnDestroy() {
  if (current.get() == this) current.reset();
}

}  // namespace engine
