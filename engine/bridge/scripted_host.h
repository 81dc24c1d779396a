// Vaulter engine — a host application for tests.
//
// ScriptedHost records every host call the game makes and lets the test decide, call by call, whether and how the
// host answers. Answers travel the real way back (a message to "ClientIdeMessage", delivered at the start of the
// next frame), so a test sees the same timing as the game does with a real host:
//
//   engine::Runtime rt;
//   engine::ScriptedHost host;                       // connected as HostActivity::Current() while it lives
//   ... the game calls "TestADShowVideo" with "Coins" ...
//   EXPECT_EQ(host.Last()->method, "TestADShowVideo");
//   host.Answer(*host.Last(), "callMsg", "ok");      // or leave it unanswered
//   rt.RunFrame(0.016);                              // the receiver gets callMsg("ok") now
//
// By default the host has every method; MissingMethods/OnlyMethods make some calls throw HostCallError.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/bridge/host_activity.h"

namespace engine {

class ScriptedHost : public HostActivity {
 public:
  /// One call the game made.
  struct HostCall {
    size_t index = 0;       // position in calls()
    std::string method;     // host method name
    std::string text;       // its one argument
    bool missing = false;   // the host had no such method (the call threw)
    bool answered = false;  // the test (or an auto answer) answered it
  };
  /// An answer the host sends back: receiver method and text.
  struct Reply {
    std::string method;
    std::string text;
  };

  /// Connects itself as the current host unless `connect` is false.
  explicit ScriptedHost(bool connect = true);
  ~ScriptedHost() override;

  // ---- The host side of a call ----
  void Call(const std::string& method, const std::string& text) override;

  // ---- Which methods exist ----
  /// Only these names exist; every other call throws HostCallError.
  void OnlyMethods(std::set<std::string> names);
  /// These names do not exist (calls to them throw); every other name does.
  void MissingMethods(std::set<std::string> names);
  /// Every name exists again (the default).
  void AllMethods();
  bool HasMethod(const std::string& method) const;

  // ---- What was called ----
  const std::vector<HostCall>& calls() const { return calls_; }
  /// Every call to `method`, in order.
  std::vector<HostCall> CallsTo(const std::string& method) const;
  /// The last call, or nullptr when none was made.
  const HostCall* Last() const { return calls_.empty() ? nullptr : &calls_.back(); }
  /// The oldest call to `method` not answered yet, or nullptr.
  const HostCall* OldestUnanswered(const std::string& method) const;
  /// Forgets the recorded calls (answers already sent stay queued).
  void ClearCalls() { calls_.clear(); }

  // ---- Answering ----
  /// Answers `call` with the receiver method `reply` and `text`, and marks it answered.
  void Answer(const HostCall& call, const std::string& reply, const std::string& text);
  /// Answers the oldest unanswered call to `method`; false when there is none.
  bool AnswerOldest(const std::string& method, const std::string& reply, const std::string& text);
  /// Sends a message to the receiver that answers no particular call (a host-initiated command).
  void Send(const std::string& reply, const std::string& text);
  /// From now on every call to `method` is answered at once with what `answer` returns (nullopt: no answer).
  void AutoAnswer(const std::string& method, std::function<std::optional<Reply>(const HostCall&)> answer);
  void StopAutoAnswer(const std::string& method);

 private:
  std::vector<HostCall> calls_;
  std::optional<std::set<std::string>> only_;
  std::set<std::string> missing_;
  std::unordered_map<std::string, std::function<std::optional<Reply>(const HostCall&)>> auto_;
};

}  // namespace engine
