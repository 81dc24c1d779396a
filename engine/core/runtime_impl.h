// Vaulter engine — the runtime's internal state (engine/core only).
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

namespace engine {

struct RoutineEntry {
  uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;  // valid while the entry is live: entries are stopped before their owner dies
  bool dead = false;
};

struct InvokeEntry {
  Component* owner = nullptr;
  std::string name;
  double due = 0;
  double repeat = 0;  // 0: once
  std::function<void()> fn;
  bool dead = false;
};

struct DelayedDestroy {
  Ref<GameObject> object;
  Ref<Component> component;
  double due = 0;
};

struct QueuedMessage {
  std::string object, method, text;
};

/// Builds a scene's root objects with one set of object paths ("Root/Child"); Awake runs when all exist.
std::vector<GameObject*> InstantiateSceneObjects(const Json& objects, const std::string& file);

namespace detail {
/// How many ended routines the runtime still remembers (tests: it stays bounded however many have run).
size_t RememberedRoutineEnds();
}  // namespace detail

struct Runtime::Impl {
  // Objects in creation order; destroyed slots are null until the end-of-frame compaction.
  std::vector<std::unique_ptr<GameObject>> objects;
  bool objectsDirty = false;
  // The components that declare each per-frame hook, in creation order; null entries are removed at compaction.
  std::vector<Component*> fixedUpdates, updates, lateUpdates;
  std::vector<Ref<Component>> pendingStart;
  std::vector<Ref<GameObject>> pendingDestroy;
  std::vector<Ref<Component>> pendingComponentDestroy;
  int lifecycleSuspended = 0;  // > 0 while a prefab is being built: Awake waits for the whole tree

  // Time.
  float timeScale = 1.0f;
  float deltaTime = 0, unscaledDeltaTime = 0;
  double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
  bool sceneLoadedLastFrame = false;  // step 9 of the last frame built a scene (SecondsUntilDue)
  double fixedAccumulator = 0;
  int frameCount = 0;
  bool inFixedStep = false;

  // Wall clock.
  bool simulatedWall = false;
  DateTime wallStart;
  double wallStartRealtime = 0;
  double wallJump = 0;

  // Routines and delayed calls.
  std::vector<RoutineEntry> routines;
  uint64_t nextRoutineId = 1;
  std::vector<InvokeEntry> invokes;
  std::vector<DelayedDestroy> delayedDestroys;

  // Messages.
  std::vector<QueuedMessage> messages;

  // Systems in hook order.
  std::vector<std::unique_ptr<RuntimeSystem>> systems;

  // Scenes.
  Scene activeScene{"", -1, 1};
  int nextSceneHandle = 2;
  std::optional<std::string> pendingScene;
  std::vector<std::shared_ptr<AsyncOperation>> asyncOps;
  std::vector<std::pair<std::string, std::shared_ptr<AsyncOperation>>> asyncLoads;

  // Lifecycle helpers (object.cpp / runtime.cpp).
  GameObject* NewObject(const std::string& name, bool rect);
  void Register(Component* c);
  void Unregister(Component* c);
  void Awaken(Component* c);            // Awake + OnEnable if due
  void EnableCallbacks(Component* c);   // OnEnable + queue Start
  void DisableCallbacks(Component* c);  // OnDisable + stop routines
  void DestroyNow(GameObject* g);
  void DestroyComponentNow(Component* c);
  void StopRoutinesOf(Component* c);
  void CancelInvokesOf(Component* c, const std::string* name);
  void RunLifecyclePass(GameObject* root);
  void Compact();
  void ApplySceneLoad(const std::string& name);
};

}  // namespace engine
