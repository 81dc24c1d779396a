// Vaulter render — the render world: what the current Runtime has to draw, kept without any GPU.
//
// Cameras, lights, renderers, particle systems, dynamic meshes and render settings enter their list when they wake
// and leave it when they are destroyed; each list is walked in wake order and skips what is disabled or inactive.
// This is the renderer's "null twin": headless runs and tests get the same lists, the same Camera::main(), the same
// dynamic-mesh rebuilds and particle lifetimes, only nothing is drawn (and particles do not fly, see `drawn`). The RenderSystem (render_system.h) reads
// these lists when a window exists.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class RenderSettings;
class ParticleSystem;
class DynamicMesh;

class RenderWorld : public RuntimeSystem {
 public:
  /// The render world of the current Runtime, made on first use.
  static RenderWorld& Get();
  /// The current Runtime's render world, or nullptr when there is no Runtime or nothing has made one yet.
  static RenderWorld* Find();

  /// Members in wake order. Dead entries (destroyed components) are dropped while walking.
  template <class T>
  class List {
   public:
    void Add(T* item) { items_.push_back(Ref<T>(item)); }
    /// Calls f(T&) for every live member that is enabled on an active object.
    template <class F>
    void ForEachActive(F&& f) {
      size_t w = 0;
      for (size_t r = 0; r < items_.size(); ++r) {
        T* t = items_[r].get();
        if (!t) continue;
        items_[w++] = items_[r];
        if (t->isActiveAndEnabled()) f(*t);
      }
      items_.resize(w);
    }
    /// The first live, enabled member for which pred(T&) holds; nullptr when none.
    template <class P>
    T* FindActive(P&& pred) {
      for (auto& r : items_)
        if (T* t = r.get(); t && t->isActiveAndEnabled() && pred(*t)) return t;
      return nullptr;
    }
    size_t sizeIncludingInactive() const { return items_.size(); }

   private:
    std::vector<Ref<T>> items_;
  };

  List<Camera> cameras;
  List<Light> lights;
  List<MeshRenderer> renderers;
  List<RenderSettings> settings;
  List<ParticleSystem> particles;
  List<DynamicMesh> dynamicMeshes;
  /// A RenderSystem draws this world (a window exists). Particles only move where something draws them: a
  /// headless run ages them, so effects start and end as on screen, but skips their flight.
  bool drawn = false;

  /// Frame step 6: dynamic meshes that changed this frame rebuild their triangles.
  void OnEndOfFrame() override;
  /// Runs before other systems' end-of-frame work.
  int order() const override { return -100; }
};

}  // namespace engine
