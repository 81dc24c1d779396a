// Vaulter engine — timed routines as C++20 coroutines.
//
// A routine is a member function returning `Routine` and started with Component::StartCoroutine. It runs at once up
// to its first wait, then is resumed by the Runtime after Update (or after the physics step for WaitForFixedUpdate).
// It belongs to its component: it stops for good when the component is destroyed or its object deactivated, or on
// StopCoroutine/StopAllCoroutines, and a stopped routine never resumes.
//
//   Routine Panel::Blink() {
//     while (true) {
//       co_await WaitForSeconds{0.3f};        // game time: never ends while the time scale is 0
//       co_await WaitForSecondsRealtime{0.1f}; // real time
//       co_await NextFrame{};
//       co_await WaitUntil{[this] { return ready; }};
//       co_await WaitForFixedUpdate{};
//       co_await Child();                     // a nested routine, run to its end
//     }
//   }
//
// Pitfall: do not write a routine as a capturing lambda that is destroyed right after the call (its captures die
// with the lambda object). Use member functions and take parameters by value.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

enum class RoutineState { Running, Finished, Stopped };

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Seconds, SecondsRealtime, NextFrame, Until, FixedUpdate, Child } kind = Kind::None;
  double until = 0;                 // Seconds: game time; SecondsRealtime: real time
  int frame = 0;                    // NextFrame: the frame it was requested in
  std::function<bool()> predicate;  // Until
  std::coroutine_handle<> child;    // Child
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineState state = RoutineState::Running;
    std::coroutine_handle<> parent;  // set when awaited as a child
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state = RoutineState::Finished;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Gives up ownership (the scheduler takes it).
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child: the parent resumes when the child has finished.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  /// Runs the child to its first wait; the parent suspends only if the child did not finish at once.
  bool await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() noexcept {}

 private:
  Handle handle_;
};

/// Handle of a started routine, for StopCoroutine and for asking its state.
struct RoutineHandle {
  uint64_t id = 0;
  RoutineState state() const;
  bool running() const { return state() == RoutineState::Running; }
};

namespace detail {
template <RoutineWait::Kind K>
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (scaled; never finishes while the time scale is 0).
struct WaitForSeconds : detail::WaitBase<RoutineWait::Kind::Seconds> {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
/// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime : detail::WaitBase<RoutineWait::Kind::SecondsRealtime> {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
/// Resumes in the next frame (the `yield return null` of the phone game).
struct NextFrame : detail::WaitBase<RoutineWait::Kind::NextFrame> {
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
/// Resumes in the first frame in which `predicate` holds (checked after Update).
struct WaitUntil : detail::WaitBase<RoutineWait::Kind::Until> {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
/// Resumes after the next physics step.
struct WaitForFixedUpdate : detail::WaitBase<RoutineWait::Kind::FixedUpdate> {
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

}  // namespace engine
