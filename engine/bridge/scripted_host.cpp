/*
 * Records each host call before deciding its outcome, so calls that throw are in the log too. A
 * call then passes the method filter and, if an automatic answer is registered, is answered before
 * Call returns, through the same Answer path a test uses by hand. The index in each record ties a
 * copy held by a test back to its entry in calls_.
 */
#include "engine/bridge/scripted_host.h"

namespace engine {

ScriptedHost::ScriptedHost(bool connect) {
  if (connect) SetCurrent(this);
}

ScriptedHost::~ScriptedHost() {
  if (Current() == this) SetCurrent(nullptr);
}

void ScriptedHost::Call(const std::string& method, const std::string& text) {
  HostCall call;
  call.index = calls_.size();
  call.method = method;
  call.text = text;
  call.missing = !HasMethod(method);
  calls_.push_back(call);
  if (call.missing) throw HostCallError(method, "the host has no such method");
  if (auto it = auto_.find(method); it != auto_.end()) {
    // Copy: the answer function may change the auto answers.
    auto answer = it->second;
    // The entry is looked up by index only after the answer function has run, because further
    // calls made meanwhile may have reallocated calls_.
    if (auto reply = answer(call)) Answer(calls_[call.index], reply->method, reply->text);
  }
}

void ScriptedHost::OnlyMethods(std::set<std::string> names) {
  only_ = std::move(names);
  missing_.clear();
}

void ScriptedHost::MissingMethods(std::set<std::string> names) {
  only_.reset();
  missing_ = std::move(names);
}

void ScriptedHost::AllMethods() {
  only_.reset();
  missing_.clear();
}

bool ScriptedHost::HasMethod(const std::string& method) const {
  // A set only_ decides alone, even when it is empty: then no method exists.
  if (only_) return only_->count(method) > 0;
  return missing_.count(method) == 0;
}

std::vector<ScriptedHost::HostCall> ScriptedHost::CallsTo(const std::string& method) const {
  std::vector<HostCall> out;
  for (const HostCall& c : calls_)
    if (c.method == method) out.push_back(c);
  return out;
}

const ScriptedHost::HostCall* ScriptedHost::OldestUnanswered(const std::string& method) const {
  for (const HostCall& c : calls_)
    if (c.method == method && !c.missing && !c.answered) return &c;
  return nullptr;
}

void ScriptedHost::Answer(const HostCall& call, const std::string& reply, const std::string& text) {
  // Index and name must both match, so an old copy whose index now belongs to a call of another
  // method marks nothing. The reply is sent either way.
  if (call.index < calls_.size() && calls_[call.index].method == call.method) calls_[call.index].answered = true;
  SendToGame(reply, text);
}

bool ScriptedHost::AnswerOldest(const std::string& method, const std::string& reply, const std::string& text) {
  const HostCall* c = OldestUnanswered(method);
  if (!c) return false;
  Answer(*c, reply, text);
  return true;
}

void ScriptedHost::Send(const std::string& reply, const std::string& text) { SendToGame(reply, text); }

void ScriptedHost::AutoAnswer(const std::string& method,
                              std::function<std::optional<Reply>(const HostCall&)> answer) {
  auto_[method] = std::move(answer);
}

void ScriptedHost::StopAutoAnswer(const std::string& method) { auto_.erase(method); }

}  // namespace engine
