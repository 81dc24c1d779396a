/*
 * Drives the game frame by frame and carries out the lifecycle of objects, components and
 * coroutines inside it. Calls such as StartCoroutine, Invoke and SendMessage append entries to
 * queues in the shared Impl, and RunFrame works through those queues at fixed steps. Callbacks can
 * add or remove work while a list is being walked, so the loops take their count or a snapshot
 * first, removal marks an entry dead or nulls its slot, and a later sweep erases it. Time, the
 * waits and the component calls reach that state through the current runtime, and the clocks they
 * read are moved on at the top of RunFrame.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <set>

#include "engine/core/debug.h"
#include "engine/core/input.h"
#include "engine/core/runtime_impl.h"

namespace engine {

namespace {
// Non-owning. Each runtime keeps the one it replaced in previous_, so runtimes nest like a stack
// and are meant to end in reverse order of their making.
Runtime* g_current = nullptr;

// A failing component callback is logged and the frame goes on, as the phone game's engine did: one broken
// handler must not end the game.
template <class F>
void Guarded(const char* what, const Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    // The component may be null, as it is when RunFrame delivers a host message; the log then
    // shows "?" in place of a name.
    Debug::LogError(std::string(what) + " of " + (c ? c->name() : std::string("?")) + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " of " + (c ? c->name() : std::string("?")) + " failed");
  }
}
constexpr double kFixedDt = 0.02;
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr double kMaxDeltaTime = 1.0 / 3.0;  // a long hitch never turns into a burst of game time
}  // namespace

Runtime::Runtime() : impl_(std::make_unique<Impl>()), previous_(g_current) { g_current = this; }

Runtime::~Runtime() {
  // Objects go while the systems still exist, because DestroyNow reports each object to every
  // system and OnDestroy handlers may still look systems up.
  Clear();
  // Each system leaves the index before it goes, so one that looks another up while it is destroyed finds it alive or
  // not at all (never a destroyed one). A system made during the teardown goes in turn.
  auto& v = impl_->systems;
  for (size_t i = 0; i < v.size(); ++i) {
    std::unique_ptr<RuntimeSystem> going = std::move(v[i]);
    std::erase_if(systemIndex_, [&](const auto& entry) { return entry.second == going.get(); });
    going.reset();
  }
  v.clear();
  // If a newer runtime is current, it stays current when this one ends.
  if (g_current == this) g_current = previous_;
}

Runtime& Runtime::Current() {
  if (!g_current) {
    // A game object or service was used with no runtime: make one so that tools and tests fail loudly only on misuse.
    static Runtime* fallback = new Runtime();
    // The fallback is never deleted, so a runtime made later can hand control back to it when it
    // ends.
    g_current = fallback;
  }
  return *g_current;
}
Runtime* Runtime::CurrentOrNull() { return g_current; }

void Runtime::AddSystem(std::unique_ptr<RuntimeSystem> sys, std::type_index type) {
  systemIndex_[type] = sys.get();
  auto& v = impl_->systems;
  // In order, after the systems of the same order already there.
  auto at = std::upper_bound(v.begin(), v.end(), sys->order(), [](int order, const auto& s) { return order < s->order(); });
  v.insert(at, std::move(sys));
}

// The comparison is strict, so a system of the same order as `below` is not counted, even one that
// sits after it in the list.
bool Runtime::ScreenHiddenAbove(const RuntimeSystem& below) {
  for (auto& s : impl_->systems)
    if (s->order() > below.order() && s->HidesScreen()) return true;
  return false;
}

void Runtime::SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
  impl_->messages.push_back({objectName, method, text});
}

// ---- wall clock ---------------------------------------------------------------------------------------------------
void Runtime::SetWallClock(DateTime start) {
  impl_->simulatedWall = true;
  impl_->wallStart = start;
  // Now() measures from this reading, so the simulated clock starts exactly at `start` however
  // long the runtime has already run.
  impl_->wallStartRealtime = impl_->realtime;
  impl_->wallJump = 0;
}
void Runtime::UseRealWallClock() { impl_->simulatedWall = false; }
void Runtime::JumpWallClock(double seconds) {
  // Now() is evaluated before SetWallClock switches modes, so the first jump starts from the
  // system time. After that the clock moves with frame time until UseRealWallClock is called.
  if (!impl_->simulatedWall) SetWallClock(Now());
  impl_->wallJump += seconds;
}
// In simulated mode the result is the start plus the frame time since then plus all jumps: started
// at 12:00:00 when realtime was 40, with a jump of 60, it gives 12:01:05 at realtime 45.
DateTime Runtime::Now() const {
  if (impl_->simulatedWall)
    return impl_->wallStart.AddSeconds(impl_->realtime - impl_->wallStartRealtime + impl_->wallJump);
  auto now = std::chrono::system_clock::now();
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  DateTime d = DateTime::FromUnixSecondsLocal(us / 1000000);
  // The conversion above takes whole seconds, so the rest is added here at ten ticks per
  // microsecond: 1,500,000 us becomes second 1 plus 5,000,000 ticks.
  return DateTime::FromTicks(d.Ticks() + (us % 1000000) * 10);
}

// ---- lifecycle ----------------------------------------------------------------------------------------------------
GameObject* Runtime::Impl::NewObject(const std::string& name, bool rect) {
  auto g = std::unique_ptr<GameObject>(new GameObject(name, rect));
  GameObject* raw = g.get();
  raw->scene_ = activeScene.handle;
  objects.push_back(std::move(g));
  return raw;
}

// A component joins just the lists whose hooks it declares, possibly several. One that registers
// while its list is being walked is first called in the next walk, since ForEachBehaviour fixes
// its count at the start.
void Runtime::Impl::Register(Component* c) {
  const uint8_t hooks = ComponentHooks::Get(*c);
  if (hooks & ComponentHooks::kFixedUpdate) fixedUpdates.push_back(c);
  if (hooks & ComponentHooks::kUpdate) updates.push_back(c);
  if (hooks & ComponentHooks::kLateUpdate) lateUpdates.push_back(c);
}

// Slots are nulled, not erased, because ForEachBehaviour may be indexing the same list at this
// moment. Compact closes the gaps, and does so only when objectsDirty is set.
void Runtime::Impl::Unregister(Component* c) {
  for (auto* list : {&fixedUpdates, &updates, &lateUpdates})
    for (auto& b : *list)
      if (b == c) b = nullptr;
}

void Runtime::Impl::Awaken(Component* c) {
  if (lifecycleSuspended > 0) return;  // the prefab being built gets its Awake pass when it is complete
  if (c->destroying_ || !c->gameObject_->activeInHierarchy()) return;
  if (!c->awoken_) {
    // Set before the call, so that an Awake which leads back here does not run a second time.
    // Later activations skip this block and go straight to the enable step.
    c->awoken_ = true;
    Guarded("Awake", c, [c] { c->Awake(); });
    // Awake may have deactivated the object or disabled the component.
    if (c->destroying_ || !c->gameObject_->activeInHierarchy()) return;
  }
  // A disabled component on an active object still gets Awake, but neither OnEnable nor a place in
  // the Start queue.
  if (c->enabled_) EnableCallbacks(c);
}

void Runtime::Impl::EnableCallbacks(Component* c) {
  if (c->enabledCalled_) return;
  c->enabledCalled_ = true;
  Guarded("OnEnable", c, [c] { c->OnEnable(); });
  // A component switched off and on again before its first Start is queued twice; RunFrame checks
  // started_, so Start still runs once.
  if (!c->started_) pendingStart.emplace_back(c);
}

// OnDisable runs only if OnEnable was called and not yet paired. Switching off the component alone
// leaves its routines running, and pending invokes are untouched in either case.
void Runtime::Impl::DisableCallbacks(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    Guarded("OnDisable", c, [c] { c->OnDisable(); });
  }
  // Routines belong to an active object: deactivation ends them.
  if (!c->gameObject_->activeInHierarchy()) StopRoutinesOf(c);
}

// Takes a snapshot first and calls Awake afterwards, parents before children and inactive subtrees
// left out. The snapshot holds Refs because an Awake may destroy objects further down the list;
// those entries then read as null and are skipped.
void Runtime::Impl::RunLifecyclePass(GameObject* root) {
  if (!root->activeInHierarchy()) return;
  std::vector<Ref<Component>> comps;
  std::vector<Ref<GameObject>> order;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    if (!g->activeInHierarchy()) return;
    order.emplace_back(g);
    for (Transform* t : g->transform().children()) collect(&t->gameObject());
  };
  collect(root);
  for (auto& go : order)
    for (auto& c : go->components()) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.get()) Awaken(c);
}

// Only marks the entries. The routine being stopped may be the one now executing, and a coroutine
// frame must not be destroyed while it runs, so RunRoutines frees the frames after its loop.
void Runtime::Impl::StopRoutinesOf(Component* c) {
  for (auto& r : routines)
    if (!r.dead && r.owner == c) {
      r.dead = true;
      r.handle.promise().state = RoutineState::Stopped;
    }
}

// A null name cancels every pending call of the component. Entries are only marked, since this may
// be called from inside an invoke that RunInvokes is running.
void Runtime::Impl::CancelInvokesOf(Component* c, const std::string* name) {
  for (auto& i : invokes)
    if (!i.dead && i.owner == c && (!name || i.name == *name)) i.dead = true;
}

void Runtime::Impl::DestroyComponentNow(Component* c) {
  GameObject* g = c->gameObject_;
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  // Done after the callbacks, so that routines or invokes started from OnDisable or OnDestroy are
  // cancelled too and no live entry keeps a pointer to the dead owner.
  StopRoutinesOf(c);
  CancelInvokesOf(c, nullptr);
  Unregister(c);
  // Makes the next Compact remove the null slots that Unregister has just left.
  objectsDirty = true;
  auto& v = g->components_;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->get() == c) {
      // Keep the component alive until the erase has finished (its destructor may look at the object).
      std::unique_ptr<Component> dying = std::move(*it);
      v.erase(it);
      break;
    }
}

void Runtime::Impl::DestroyNow(GameObject* g) {
  // Children first, so a parent's OnDestroy sees its children gone, and every Ref empties bottom-up.
  std::vector<Transform*> kids = g->transform().children();
  for (Transform* k : kids) DestroyNow(&k->gameObject());
  bool wasActive = g->activeInHierarchy();
  // Every component is flagged and gets its OnDisable before the first OnDestroy runs. The flag
  // also keeps Awaken from waking a component on an object that is going away.
  for (auto& c : g->components_) {
    c->destroying_ = true;
    if (wasActive && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (auto& c : g->components_)
    if (c->awoken_ && c.get() != &g->transform()) Guarded("OnDestroy", c.get(), [&c] { c->OnDestroy(); });
  // Systems hear about it while the object and its components are still in memory, so they can
  // look up and drop whatever they hold for it.
  for (auto& s : systems) s->OnObjectDestroyed(*g);
  for (auto& c : g->components_) {
    StopRoutinesOf(c.get());
    CancelInvokesOf(c.get(), nullptr);
  }
  std::vector<Component*> dying;
  for (auto& c : g->components_) dying.push_back(c.get());
  for (auto* list : {&fixedUpdates, &updates, &lateUpdates})
    for (auto& b : *list)
      if (b && std::find(dying.begin(), dying.end(), b) != dying.end()) b = nullptr;
  // Without this the parent would keep a pointer to a freed transform in its child list.
  if (Transform* p = g->transform().parent()) {
    auto& c = p->children_;
    c.erase(std::remove(c.begin(), c.end(), &g->transform()), c.end());
  }
  g->transform_->parent_ = nullptr;
  g->transform_->PoseChanged();
  for (auto& o : objects)
    if (o.get() == g) {
      // Moving the pointer out empties the slot before the destructor runs, so code that scans the
      // objects during destruction no longer finds this one. The object is freed as this block
      // ends.
      std::unique_ptr<GameObject> doomed = std::move(o);
      objectsDirty = true;
      break;
    }
}

// Must run when nothing is walking these lists, as it shifts their entries; RunFrame calls it
// after the deferred destroys. Creation order is kept.
void Runtime::Impl::Compact() {
  if (!objectsDirty) return;
  objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
  for (auto* list : {&fixedUpdates, &updates, &lateUpdates})
    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
  objectsDirty = false;
}

void Runtime::Clear() {
  auto& im = *impl_;
  // Destroying a root takes its children along, so roots are enough. The pointers are only
  // compared with the live slots below, and not followed until a match is found.
  std::vector<GameObject*> roots;
  for (auto& g : im.objects)
    if (g && !g->transform().parent()) roots.push_back(g.get());
  for (GameObject* g : roots) {
    // A root may already have gone with an earlier one's OnDestroy.
    bool alive = false;
    for (auto& o : im.objects)
      if (o.get() == g) alive = true;
    if (alive) im.DestroyNow(g);
  }
  im.Compact();
  for (auto& r : im.routines)
    if (r.handle) r.handle.destroy();
  im.routines.clear();
  im.invokes.clear();
  im.pendingStart.clear();
  im.pendingDestroy.clear();
  im.pendingComponentDestroy.clear();
  im.delayedDestroys.clear();
  im.messages.clear();
}

// ---- routines -------------------------------------------------------------------------------------------------
namespace {
// Says which pass is asking: Fixed runs inside each fixed step, Frame once per frame after Update.
enum class Phase { Frame, Fixed };

// Routines stopped before they finished, for RoutineHandle::state(); any other routine that has left the scheduler
// finished. Only the latest stops are remembered: a session starts routines without end, and whoever holds a handle
// asks about it soon after, if ever.
constexpr size_t kRememberedStops = 1024;
std::set<uint64_t>& StoppedRoutines() {
  static std::set<uint64_t> stopped;
  return stopped;
}
void RememberEnd(uint64_t id, RoutineState state) {
  // Finished needs no record, because state() reports it for any id found neither in the scheduler
  // nor here.
  if (state != RoutineState::Stopped) return;
  auto& stopped = StoppedRoutines();
  stopped.insert(id);
  if (stopped.size() > kRememberedStops) stopped.erase(stopped.begin());  // ids only grow: the first is the oldest
}


// Everything except WaitForFixedUpdate resumes in the frame pass. NextFrame compares frame
// numbers, so a wait begun in frame 12 is not met by a pass later in frame 12 but in frame 13. An
// empty predicate is never satisfied, and Child is false because Drive deals with it before
// asking.
bool WaitSatisfied(const RoutineWait& w, const Runtime::Impl& im, Phase phase) {
  switch (w.kind) {
    case RoutineWait::Kind::None: return phase == Phase::Frame;
    case RoutineWait::Kind::Seconds: return phase == Phase::Frame && im.time >= w.until;
    case RoutineWait::Kind::SecondsRealtime: return phase == Phase::Frame && im.realtime >= w.until;
    case RoutineWait::Kind::NextFrame: return phase == Phase::Frame && im.frameCount > w.frame;
    case RoutineWait::Kind::Until: return phase == Phase::Frame && w.predicate && w.predicate();
    case RoutineWait::Kind::FixedUpdate: return phase == Phase::Fixed;
    case RoutineWait::Kind::Child: return false;
  }
  return false;
}

/// Advances one routine (and the child it waits on). Returns true when it has finished.
bool Drive(Routine::Handle h, const Runtime::Impl& im, Phase phase) {
  auto& p = h.promise();
  if (h.done()) return true;
  if (p.wait.kind == RoutineWait::Kind::Child) {
    auto child = Routine::Handle::from_address(p.wait.child.address());
    // The recursion reaches the innermost routine, the only one with a wait of its own. When a
    // child ends, its parent resumes in the same pass, so nesting costs no extra frame.
    if (!Drive(child, im, phase)) return false;
    p.wait = {};
    h.resume();
    return h.done();
  }
  if (!WaitSatisfied(p.wait, im, phase)) return false;
  // Cleared before resuming, because the body records its next wait while it runs; clearing
  // afterwards would wipe that out.
  p.wait = {};
  h.resume();
  return h.done();
}

void RunRoutines(Runtime::Impl& im, Phase phase) {
  size_t n = im.routines.size();  // routines started during this pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = im.routines[i];
    if (e.dead) continue;
    Routine::Handle h = e.handle;
    bool done = Drive(h, im, phase);
    // Resuming may have started routines (the vector may have grown): re-fetch the entry.
    RoutineEntry& after = im.routines[i];
    // If the routine was stopped during its own run, the entry is already dead and keeps the
    // Stopped state.
    if (done && !after.dead) {
      after.dead = true;
      h.promise().state = RoutineState::Finished;
    }
  }
  // Free the frames of finished and stopped routines.
  auto& v = im.routines;
  for (auto& e : v)
    if (e.dead && e.handle) {
      RememberEnd(e.id, e.handle.promise().state);
      e.handle.destroy();
      e.handle = nullptr;
    }
  v.erase(std::remove_if(v.begin(), v.end(), [](const RoutineEntry& e) { return e.dead; }), v.end());
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception in flight so the handlers can tell its type. Since this function then
    // returns normally, the coroutine goes to its final suspend point: a failed routine counts as
    // finished, and a parent awaiting it carries on.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("A routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("A routine failed with an unknown error");
  }
  state = RoutineState::Finished;
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
  // The child runs to its first wait at once. If it ends there, returning false resumes the parent
  // without suspending it; otherwise the parent is parked on the child and Drive advances both.
  handle_.resume();
  if (handle_.done()) return false;
  parent.promise().wait = {};
  parent.promise().wait.kind = RoutineWait::Kind::Child;
  parent.promise().wait.child = handle_;
  return true;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().wait = {};
  h.promise().wait.kind = RoutineWait::Kind::Seconds;
  // An absolute deadline on the scaled clock: 2 seconds asked for at time 10 gives 12. With
  // timeScale at 0 that clock stands still and the wait does not end.
  h.promise().wait.until = Runtime::Current().impl().time + seconds;
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().wait = {};
  h.promise().wait.kind = RoutineWait::Kind::SecondsRealtime;
  // Realtime ignores timeScale and the hitch limit, so this wait ends even while the game is
  // paused. It is also the one kind of wait SecondsUntilDue looks at.
  h.promise().wait.until = Runtime::Current().impl().realtime + seconds;
}
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().wait = {};
  h.promise().wait.kind = RoutineWait::Kind::NextFrame;
  h.promise().wait.frame = Runtime::Current().impl().frameCount;
}
void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().wait = {};
  h.promise().wait.kind = RoutineWait::Kind::Until;
  h.promise().wait.predicate = predicate;
}
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().wait = {};
  // Resumes after FixedUpdate and the systems' step. A frame too short for a fixed step leaves it
  // waiting.
  h.promise().wait.kind = RoutineWait::Kind::FixedUpdate;
}

RoutineState RoutineHandle::state() const {
  if (auto* rt = Runtime::CurrentOrNull())
    for (auto& e : rt->impl().routines)
      if (e.id == id) return e.dead ? e.handle.promise().state : RoutineState::Running;
  return StoppedRoutines().contains(id) ? RoutineState::Stopped : RoutineState::Finished;
}

size_t detail::RememberedRoutineEnds() { return StoppedRoutines().size(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!routine.valid()) return {};
  auto& im = Runtime::Current().impl();
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
    return {};
  }
  // From here the runtime owns the coroutine frame and has to destroy it, either just below or
  // when the entry is swept.
  Routine::Handle h = routine.release();
  uint64_t id = im.nextRoutineId++;
  h.resume();  // runs to its first wait now, as the phone game's engine does
  // A routine that ends without waiting never enters the list; its handle reads as Finished
  // because the id is found nowhere.
  if (h.done()) {
    h.destroy();
    return {id};
  }
  im.routines.push_back({id, h, this, false});
  return {id};
}

void Component::StopCoroutine(RoutineHandle handle) {
  auto& im = Runtime::Current().impl();
  for (auto& e : im.routines)
    if (e.id == handle.id && !e.dead && e.owner == this) {
      e.dead = true;
      e.handle.promise().state = RoutineState::Stopped;
      RememberEnd(e.id, RoutineState::Stopped);
    }
}

void Component::StopAllCoroutines() {
  auto& im = Runtime::Current().impl();
  // Must come before StopRoutinesOf, which marks the entries dead and would leave this loop
  // nothing to record.
  for (auto& e : im.routines)
    if (e.owner == this && !e.dead) RememberEnd(e.id, RoutineState::Stopped);
  im.StopRoutinesOf(this);
}

// ---- delayed calls ----------------------------------------------------------------------------------------------
void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  auto& im = Runtime::Current().impl();
  im.invokes.push_back({this, name, im.time + std::max(0.0f, delay), 0, std::move(fn), false});
}
void Component::InvokeRepeating(const std::string& name, float delay, float repeatRate, std::function<void()> fn) {
  auto& im = Runtime::Current().impl();
  // The lower limit keeps the interval above 0, because RunInvokes takes a repeat of 0 to mean a
  // single call.
  im.invokes.push_back({this, name, im.time + std::max(0.0f, delay), std::max(1e-4f, repeatRate), std::move(fn), false});
}
void Component::CancelInvoke() { Runtime::Current().impl().CancelInvokesOf(this, nullptr); }
void Component::CancelInvoke(const std::string& name) { Runtime::Current().impl().CancelInvokesOf(this, &name); }
bool Component::IsInvoking(const std::string& name) const {
  for (auto& i : Runtime::Current().impl().invokes)
    if (!i.dead && i.owner == this && i.name == name) return true;
  return false;
}
bool Component::IsInvoking() const {
  for (auto& i : Runtime::Current().impl().invokes)
    if (!i.dead && i.owner == this) return true;
  return false;
}

namespace {
void RunInvokes(Runtime::Impl& im) {
  size_t n = im.invokes.size();
  for (size_t i = 0; i < n; ++i) {
    if (im.invokes[i].dead || im.invokes[i].due > im.time) continue;
    std::function<void()> fn = im.invokes[i].fn;  // the call may add invokes (and grow the vector)
    // The entry is rescheduled or retired before the call, so a CancelInvoke from inside it
    // sticks. Adding to the due time instead of the current time avoids drift, with one call per
    // frame while catching up: due 1.0, repeat 0.5 at time 2.2 moves to 1.5, then 2.0 and 2.5 over
    // the next frames.
    if (im.invokes[i].repeat > 0) im.invokes[i].due += im.invokes[i].repeat;
    else im.invokes[i].dead = true;
    Guarded(("Invoke " + im.invokes[i].name).c_str(), im.invokes[i].owner, fn);
  }
  auto& v = im.invokes;
  v.erase(std::remove_if(v.begin(), v.end(), [](const InvokeEntry& e) { return e.dead; }), v.end());

  size_t m = im.delayedDestroys.size();
  for (size_t i = 0; i < m; ++i) {
    auto& d = im.delayedDestroys[i];
    if (d.due > im.time) continue;
    if (GameObject* g = d.object.get()) Destroy(g);
    if (Component* c = d.component.get()) Destroy(c);
    d.object.reset();
    d.component.reset();
    // Marks the entry as used for the sweep below. If the target is already gone, its Ref is null
    // and the entry is simply dropped.
    d.due = -1;
  }
  auto& dd = im.delayedDestroys;
  dd.erase(std::remove_if(dd.begin(), dd.end(), [](const DelayedDestroy& d) { return d.due < 0; }), dd.end());
}

template <class F>
void ForEachBehaviour(const std::vector<Component*>& list, F&& f) {
  // The count is fixed but the list is indexed afresh each time, because a callback may append and
  // move its storage. The checks are made just before each call, so a component disabled by an
  // earlier one is skipped in this same pass.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->enabled() || c->gameObject().destroyRequested()) continue;
    f(c);
  }
}
}  // namespace

// ---- the frame ----------------------------------------------------------------------------------------------------
void Runtime::RunFrame(double realDt) {
  auto& im = *impl_;
  if (realDt < 0) realDt = 0;
  im.frameCount++;
  im.unscaledDeltaTime = static_cast<float>(realDt);
  // The limit applies to game time only: a 0.5 s hitch at scale 1 gives a deltaTime of about
  // 0.333, while realtime and unscaledTime below advance by the full 0.5.
  im.deltaTime = static_cast<float>(std::min(realDt, kMaxDeltaTime) * im.timeScale);
  im.realtime += realDt;
  im.unscaledTime += realDt;
  im.time += im.deltaTime;
  Input::NewFrame(static_cast<float>(realDt));

  // 1 host messages, from a snapshot: a message queued while delivering waits for the next frame.
  if (!im.messages.empty()) {
    std::vector<QueuedMessage> batch;
    batch.swap(im.messages);
    // A scene that is about to load may hold the object (the host answering before the first scene exists): such
    // a message waits for the load instead of being lost.
    const bool sceneComing = im.pendingScene.has_value() || !im.asyncLoads.empty();
    std::vector<QueuedMessage> waiting;
    for (auto& m : batch) {
      GameObject* g = Objects::Find(m.object);
      if (!g && sceneComing) {
        waiting.push_back(std::move(m));
        continue;
      }
      if (!g) {
        Debug::LogWarning("SendMessage: no live object named '" + m.object + "' for " + m.method);
        continue;
      }
      bool received = false;
      Guarded(m.method.c_str(), nullptr, [&] { received = g->SendMessage(m.method, m.text); });
      if (!received)
        Debug::LogWarning("SendMessage: '" + m.object + "' has no receiver for " + m.method);
    }
    // Put back at the front, so they stay ahead of messages queued during this delivery.
    if (!waiting.empty()) im.messages.insert(im.messages.begin(), std::make_move_iterator(waiting.begin()),
                                             std::make_move_iterator(waiting.end()));
  }

  // 2 Start.
  if (!im.pendingStart.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(im.pendingStart);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c || c->started_ || c->destroying_) continue;
      if (!c->isActiveAndEnabled()) continue;  // re-queued by the next OnEnable
      c->started_ = true;
      Guarded("Start", c, [c] { c->Start(); });
    }
  }

  // 3 fixed steps.
  im.fixedAccumulator += std::min(realDt, kMaxDeltaTime) * im.timeScale;
  int steps = 0;
  float frameDelta = im.deltaTime;
  // What is left over carries to the next frame: 0.05 s runs two steps and keeps 0.01, and another
  // 0.05 then runs three. The tiny tolerance keeps rounding from delaying a step that is due.
  while (im.fixedAccumulator >= kFixedDt - 1e-9 && steps < kMaxFixedStepsPerFrame) {
    im.fixedAccumulator -= kFixedDt;
    ++steps;
    im.inFixedStep = true;
    // Code called within the step reads 0.02 from Time::deltaTime; the frame's own value is put
    // back after each step.
    im.deltaTime = static_cast<float>(kFixedDt);
    im.fixedTime += kFixedDt;
    ForEachBehaviour(im.fixedUpdates, [](Component* c) {
      if (c->started_ && c->gameObject().activeInHierarchy()) Guarded("FixedUpdate", c, [c] { c->FixedUpdate(); });
    });
    for (size_t i = 0; i < im.systems.size(); ++i) im.systems[i]->OnFixedStep(static_cast<float>(kFixedDt));
    RunRoutines(im, Phase::Fixed);
    im.inFixedStep = false;
    im.deltaTime = frameDelta;
  }
  // Time that eight steps could not use up is dropped instead of piling up: a hitch cut to 0.333 s
  // uses 0.16 and discards about 0.173. A rest of one step or less is kept.
  if (steps == kMaxFixedStepsPerFrame && im.fixedAccumulator > kFixedDt) im.fixedAccumulator = 0;

  // 4 input and UI pointer events.
  for (size_t i = 0; i < im.systems.size(); ++i) im.systems[i]->OnInput();

  // 5 Update, routines, delayed calls, tweens.
  ForEachBehaviour(im.updates, [](Component* c) {
    if (c->started_ && c->gameObject().activeInHierarchy()) Guarded("Update", c, [c] { c->Update(); });
  });
  RunRoutines(im, Phase::Frame);
  RunInvokes(im);
  for (size_t i = 0; i < im.systems.size(); ++i)
    im.systems[i]->OnAfterUpdate(im.deltaTime, im.unscaledDeltaTime);

  // 6 LateUpdate, end-of-frame work.
  ForEachBehaviour(im.lateUpdates, [](Component* c) {
    if (c->started_ && c->gameObject().activeInHierarchy()) Guarded("LateUpdate", c, [c] { c->LateUpdate(); });
  });
  for (size_t i = 0; i < im.systems.size(); ++i) im.systems[i]->OnEndOfFrame();

  // 7 render.
  for (size_t i = 0; i < im.systems.size(); ++i) im.systems[i]->OnRender();

  // 8 deferred destroys (a destroy requested from OnDestroy is handled in the same pass).
  while (!im.pendingDestroy.empty() || !im.pendingComponentDestroy.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(im.pendingComponentDestroy);
    for (auto& r : comps)
      if (Component* c = r.get(); c && !c->gameObject().destroyRequested()) im.DestroyComponentNow(c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(im.pendingDestroy);
    for (auto& r : objs)
      if (GameObject* g = r.get()) im.DestroyNow(g);  // may have gone with its parent already
  }
  im.Compact();

  // 9 scene load.
  for (auto& [name, op] : im.asyncLoads) {
    if (op->isDone) continue;
    // Progress is paced by frames: from 0 it reaches 0.9 in the third frame and stays there until
    // activation is allowed. Only one load can claim pendingScene at a time, so another that is
    // ready waits for a later frame.
    op->progress = std::min(0.9f, op->progress + 0.3f);
    if (op->progress >= 0.9f && op->allowSceneActivation && !im.pendingScene) {
      im.pendingScene = name;
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
  im.asyncLoads.erase(std::remove_if(im.asyncLoads.begin(), im.asyncLoads.end(),
                                     [](auto& p) { return p.second->isDone; }),
                      im.asyncLoads.end());
  im.sceneLoadedLastFrame = false;
  if (im.pendingScene) {
    std::string name = *im.pendingScene;
    // Cleared before the load, so a further load requested while the new scene is being built
    // survives until the next frame.
    im.pendingScene.reset();
    im.ApplySceneLoad(name);
    im.sceneLoadedLastFrame = true;
  }
}

double Runtime::SecondsUntilDue() const {
  const Impl& im = *impl_;
  if (im.sceneLoadedLastFrame) return 0;
  double soonest = std::numeric_limits<double>::infinity();
  for (const RoutineEntry& e : im.routines) {
    if (e.dead || !e.handle) continue;
    // A routine waiting on a nested one waits on whatever the innermost waits on.
    const RoutineWait* w = &e.handle.promise().wait;
    while (w->kind == RoutineWait::Kind::Child && w->child)
      w = &Routine::Handle::from_address(w->child.address()).promise().wait;
    // An overdue wait counts as 0: until 12.5 at realtime 12.2 gives 0.3, at 13 gives 0. Scaled
    // waits, predicates and invokes are not considered.
    if (w->kind == RoutineWait::Kind::SecondsRealtime) soonest = std::min(soonest, std::max(0.0, w->until - im.realtime));
  }
  return soonest;
}

void Runtime::Advance(double seconds, double frameDt) {
  if (frameDt <= 0) frameDt = 1.0 / 60.0;
  double done = 0;
  // The tolerance prevents an extra, almost empty frame when the summed steps fall just short of
  // the total. The last frame is cut to fit: 0.05 in steps of 0.02 runs 0.02, 0.02 and 0.01.
  while (done + 1e-9 < seconds) {
    double dt = std::min(frameDt, seconds - done);
    RunFrame(dt);
    done += dt;
  }
}

// ---- Time ---------------------------------------------------------------------------------------------------------
namespace Time {
float timeScale() { return Runtime::Current().impl().timeScale; }
// Negative scales become 0, so game time can stop but not run backwards. deltaTime follows from
// the next frame on.
void timeScale(float s) { Runtime::Current().impl().timeScale = std::max(0.0f, s); }
float deltaTime() { return Runtime::Current().impl().deltaTime; }
float unscaledDeltaTime() { return Runtime::Current().impl().unscaledDeltaTime; }
float fixedDeltaTime() { return static_cast<float>(kFixedDt); }
// The clocks are kept as doubles and narrowed only here, so rounding in the returned float does
// not build up in the running total.
float time() { return static_cast<float>(Runtime::Current().impl().time); }
float unscaledTime() { return static_cast<float>(Runtime::Current().impl().unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(Runtime::Current().impl().realtime); }
int frameCount() { return Runtime::Current().impl().frameCount; }
bool inFixedTimeStep() { return Runtime::Current().impl().inFixedStep; }
}  // namespace Time

}  // namespace engine
