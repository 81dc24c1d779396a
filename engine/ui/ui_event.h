// Vaulter UI — events with listeners (a button's onClick, a toggle's onValueChanged).
//
// Code adds listeners at run time:
//   int id = button->onClick.AddListener([this] { OnPlay(); });
//   button->onClick.RemoveListener(id);            // or RemoveAllListeners()
// A template can also bind calls that go through the object's registered messages (Component::RegisterMessage):
//   "onClick": [ { "target": "Form/Play", "method": "OnPlayClicked", "arg": "1" } ]
// Those persistent calls run first, then the run-time listeners, in the order they were added. A listener may add
// or remove listeners while the event is being invoked; the change applies from the next Invoke.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine::ui {

/// A call written in a template: SendMessage(method, arg) on the object at `target` (a path from the file's root).
struct PersistentCall {
  Ref<GameObject> target;
  std::string method;
  std::string arg;
};

namespace detail {
/// Runs the persistent calls (logs a warning naming the method when the target has no such message).
void InvokePersistent(const std::vector<PersistentCall>& calls);
}  // namespace detail

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  /// Removes the run-time listeners (template calls stay, as they are part of the object).
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    if (!persistent.empty()) detail::InvokePersistent(persistent);
    if (listeners_.empty()) return;
    // A snapshot: listeners added or removed by a listener take effect from the next Invoke.
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot)
      if (e.fn) e.fn(args...);
  }

  /// Calls bound in the template (see the header comment).
  std::vector<PersistentCall> persistent;

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 0;
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::PersistentCall> {
  static std::string Check(const Json& j) {
    if (!j.is_object()) return "expected an object {\"target\", \"method\", \"arg\"}, got " + detail::JsonTypeName(j);
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
        return "unknown field \"" + it.key() + "\" in a persistent call";
    if (!j.contains("method") || !j["method"].is_string()) return "a persistent call needs a \"method\" string";
    if (j.contains("arg") && !j["arg"].is_string()) return "\"arg\" must be a string";
    if (j.contains("target")) return FieldCodec<Ref<GameObject>>::Check(j["target"]);
    return {};
  }
  static void Read(const Json& j, ui::PersistentCall& v, LoadContext& ctx) {
    v.method = j["method"].get<std::string>();
    v.arg = j.contains("arg") ? j["arg"].get<std::string>() : std::string();
    FieldCodec<Ref<GameObject>>::Read(j.contains("target") ? j["target"] : Json("."), v.target, ctx);
  }
  static Json Write(const ui::PersistentCall& v, SaveContext& ctx) {
    Json o = Json::object();
    o["target"] = FieldCodec<Ref<GameObject>>::Write(v.target, ctx);
    o["method"] = v.method;
    if (!v.arg.empty()) o["arg"] = v.arg;
    return o;
  }
};

/// An event field reads and writes its persistent calls; run-time listeners are never serialised (a clone starts
/// without them, as code that wired the original did not run for the clone).
template <class... Args>
struct FieldCodec<ui::UIEvent<Args...>> {
  using Calls = std::vector<ui::PersistentCall>;
  static std::string Check(const Json& j) {
    if (j.is_null()) return {};
    return FieldCodec<Calls>::Check(j);
  }
  static void Read(const Json& j, ui::UIEvent<Args...>& v, LoadContext& ctx) {
    v.persistent.clear();
    if (!j.is_null()) FieldCodec<Calls>::Read(j, v.persistent, ctx);
  }
  static Json Write(const ui::UIEvent<Args...>& v, SaveContext& ctx) { return FieldCodec<Calls>::Write(v.persistent, ctx); }
};

}  // namespace engine
