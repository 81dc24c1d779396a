// Vaulter — one checkpoint gate. Gates are taken in order: each one passed switches the next one on and green,
// moves the respawn point to its own target, points the arrow at the next gate and vanishes. The finish gate ends
// the run as a win.
//
// Only the next gate's trigger is live: every gate switches off the trigger of the gate after it when the level
// starts, and passing a gate switches the next one's back on, so driving through a later gate first does nothing.
#pragma once

#include "engine/core/core.h"

namespace game {

class CheckPoint : public engine::Component {
 public:
  /// The next gate (for the finish gate: an object switched on at the finish, such as a celebration).
  engine::Ref<engine::GameObject> nextPoint;
  /// An inner part of the next gate that turns green with it.
  engine::Ref<engine::GameObject> InnerNextPoint;
  bool isFinishPoint = false;
  /// The first gate: the arrow points at it from the start and it is green from the start.
  bool isStartPoint = false;
  /// This gate's respawn position (and direction) and the arrow's target.
  engine::Ref<engine::GameObject> target;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// The gate's trigger: a sphere collider if it has one, else a box collider (nullptr when neither).
  static engine::Collider* TriggerOf(engine::GameObject& gate);
  /// Gives `obj` the level's green gate material (when it has a renderer).
  static void MakeGreen(engine::GameObject* obj);

 private:
  void Passed();
};

}  // namespace game
