// Vaulter engine — the tween manager: owns every tween of one Runtime and moves them each frame.
//
// Found or created with Runtime::Current().System<TweenManager>() (the Tween functions do that for you). It runs in
// the frame's after-update hook (step 5), after Update, routines and delayed calls. The per-frame pass allocates
// nothing: tweens live in a slot table reused through a free list, the running list is compacted in place, and tweens
// created during the pass wait in a second list that keeps its capacity.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/tween.h"

namespace engine {

namespace tween_detail {
struct Node;
}

class TweenManager : public RuntimeSystem {
 public:
  TweenManager();
  ~TweenManager() override;

  void OnAfterUpdate(float dt, float unscaledDt) override;

  /// Moves every tween by the given game and real time, as the frame does (tests and tools drive it directly).
  void Update(float dt, float unscaledDt) { OnAfterUpdate(dt, unscaledDt); }

  // ---- used by Tween and Sequence (engine/tween only) ----
  tween_detail::Node* Find(const Tween& handle) const;
  /// Takes a new node and returns its handle; it is updated from the next pass on.
  Tween Adopt(std::unique_ptr<tween_detail::Node> node);
  void Kill(tween_detail::Node& node, bool complete);
  int KillTarget(ObjectTable::Id target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(ObjectTable::Id target) const;
  int ActiveCount() const;
  /// A tween became a sequence step: the next pass drops it from the running list.
  void NoteStepAdded() { structureChanged_ = true; }
  static TweenManager* CurrentOrNull();
  static TweenManager& Current();

 private:
  struct Slot {
    std::unique_ptr<tween_detail::Node> node;
  };
  void UpdateTopLevel(tween_detail::Node& node, double dt);
  void Free(tween_detail::Node* node);

  std::vector<Slot> slots_;  // index 0 stays empty so that a default handle is null
  std::vector<uint32_t> freeSlots_;
  std::vector<tween_detail::Node*> running_;
  std::vector<tween_detail::Node*> pending_;  // created since the last pass
  std::vector<tween_detail::Node*> graveyard_;  // killed, freed at the end of the pass
  bool structureChanged_ = false;              // something was killed or became a step: compact the running list
};

}  // namespace engine
