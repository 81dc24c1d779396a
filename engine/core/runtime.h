// Vaulter engine — the runtime: owns every object, runs frames, hosts the engine's systems.
//
// One Runtime is current at a time (the game has one; each test makes its own). Physics, rendering, UI events,
// tweens and audio plug in as RuntimeSystems, found or created with Runtime::System<T>(), and are called at their
// fixed points of the frame (see RunFrame).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

/// A platform service driven by the frame loop. Override the hooks you need.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  /// Lower runs first within a hook.
  virtual int order() const { return 0; }
  /// Frame step 3, after every FixedUpdate of one fixed step: step the physics and report contacts.
  virtual void OnFixedStep(float /*fixedDt*/) {}
  /// Frame step 4: input and UI pointer events.
  virtual void OnInput() {}
  /// Frame step 5, after Update, routines and delayed calls: tweens.
  virtual void OnAfterUpdate(float /*dt*/, float /*unscaledDt*/) {}
  /// Frame step 6, after LateUpdate: end-of-frame work such as mesh rebuilds.
  virtual void OnEndOfFrame() {}
  /// Frame step 7.
  virtual void OnRender() {}
  /// Frame step 7, asked by a system that draws before this one: true when what this one draws this frame hides
  /// the whole screen behind opaque pixels, so what would be drawn beneath need not be (a full-screen picture
  /// over the 3D view).
  virtual bool HidesScreen() { return false; }
  /// An object is about to be destroyed (its components already got OnDestroy).
  virtual void OnObjectDestroyed(GameObject& /*obj*/) {}
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* CurrentOrNull();

  /// Runs one frame after `realDt` seconds of real time. The frame, in order:
  ///   1 deliver queued host messages (SendMessage), from a snapshot of the queue;
  ///   2 Start for components that have not started (enabled and active);
  ///   3 fixed steps (as many 0.02 s steps as the scaled time allows, at most 8): FixedUpdate, the systems'
  ///     OnFixedStep (physics step and contact callbacks), then routines waiting for the fixed update;
  ///   4 input and UI pointer events (systems' OnInput);
  ///   5 Update, then routines and delayed calls (Invoke, delayed Destroy), then systems' OnAfterUpdate (tweens);
  ///   6 LateUpdate, then systems' OnEndOfFrame;
  ///   7 systems' OnRender;
  ///   8 deferred destroys;
  ///   9 a requested scene load takes effect (old objects destroyed, new scene built, sceneLoaded fires).
  /// Work scheduled while a queue is drained (a message, a delayed call, an Invoke with delay 0) runs next frame.
  void RunFrame(double realDt);
  /// Runs frames of `frameDt` real seconds until `seconds` have passed.
  void Advance(double seconds, double frameDt = 1.0 / 60.0);
  /// Seconds of real time from the start of the last frame until the game next has something due: 0 right after a
  /// scene load (the next frame is the new scene's first), else the first routine waiting on real time
  /// (WaitForSecondsRealtime; 0 when one is due already), infinity when nothing waits. A window loop that sleeps
  /// between frames wakes for it, so a loading bar's step or a new screen is not shown a whole frame late.
  double SecondsUntilDue() const;

  // ---- wall clock ----
  /// Simulated wall clock starting at `start`; it moves with the real frame time (and JumpWallClock).
  void SetWallClock(DateTime start);
  void UseRealWallClock();
  void JumpWallClock(double seconds);
  DateTime Now() const;

  // ---- systems ----
  template <class T>
  T& System() {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    AddSystem(std::move(sys), typeid(T));
    return ref;
  }
  template <class T>
  T* FindSystem() {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void AddSystem(std::unique_ptr<RuntimeSystem> sys, std::type_index type);
  /// True when a system drawn after `below` (a higher order) hides the whole screen this frame (HidesScreen).
  bool ScreenHiddenAbove(const RuntimeSystem& below);

  // ---- messages from outside (the host) ----
  /// Queues `method(text)` for the live object named `objectName`; delivered at the start of the next frame.
  void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);

  // ---- quitting ----
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// Destroys every object now (the end of a test or of the game).
  void Clear();

  // Internal state, used by the engine's own modules.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  Runtime* previous_ = nullptr;  // the runtime that was current before this one (restored when this one ends)
  std::unordered_map<std::type_index, RuntimeSystem*> systemIndex_;
  bool quitRequested_ = false;
};

}  // namespace engine
