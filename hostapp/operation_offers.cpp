/*
 * Turns the moments the game announces into delayed offers sent back to it. Load and Read build
 * the settings; Announce counts a moment, applies its rule and may queue an offer with a due time;
 * Tick, driven by a clock object's Update, sends what has come due. Announce and Tick share the
 * queue and the time of the last send, and both measure in real seconds. The clock object is made
 * with the first queued offer and points back at its owner, so the destructor has to cut that
 * link.
 */
#include "hostapp/operation_offers.h"

#include <fstream>
#include <sstream>

#include "engine/bridge/host_activity.h"

namespace hostapp {

using nlohmann::json;

namespace {

// The position of a name is its index in the rules and the announced digit less one, so this order
// must match OperationSettings::rules: "win" is index 2, announced as "3".
const char* const kMoments[4] = {"hub", "gameplay", "win", "loss"};

bool IsOperation(const std::string& name) { return name.empty() || name == "Random props" || name == "Lucky bag rain"; }

/// Runs the offers' clock every frame, on real time; it lives across scene loads like the host.
class OperationClock : public engine::Component {
 public:
  OperationOffers* offers = nullptr;
  void Update() override {
    if (offers) offers->Tick();
  }
};
REFLECT(OperationClock);

float Now() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

OperationSettings OperationSettings::Read(const json& ops, const std::string& where, std::vector<std::string>* problems) {
  OperationSettings s;
  auto problem = [&](const std::string& what) {
    std::string line = "host: " + where + ": " + what;
    engine::Debug::LogWarning(line);
    if (problems) problems->push_back(line);
  };
  if (!ops.is_object()) {
    problem("key \"operations\": expected an object; using the default offers");
    return s;
  }
  for (auto it = ops.begin(); it != ops.end(); ++it) {
    const std::string& key = it.key();
    if (key == "minGapSeconds") {
      if (it->is_number() && it->get<double>() >= 0) s.minGapSeconds = it->get<float>();
      else problem("key \"operations.minGapSeconds\": expected a number of seconds, 0 or more; using the default");
      continue;
    }
    int m = 0;
    while (m < 4 && key != kMoments[m]) ++m;
    if (m == 4) {
      problem("unknown key \"operations." + key + "\" ignored (moments: hub, gameplay, win, loss, minGapSeconds)");
      continue;
    }
    if (!it->is_object()) {
      problem("key \"operations." + key + "\": expected an object; using the default");
      continue;
    }
    // Starting from the default rule lets each missing or rejected field keep its value: {"hub":
    // {"every": 5}} still offers "Random props" after 2 seconds.
    OperationRule rule = s.rules[m];
    for (auto f = it->begin(); f != it->end(); ++f) {
      const std::string name = "operations." + key + "." + f.key();
      // A known key with a bad value fails its own test here and falls through to the message
      // branch: "every": 2.5 is not an integer, so it is reported and the default stays.
      if (f.key() == "operation" && f->is_string() && IsOperation(f->get<std::string>())) rule.operation = f->get<std::string>();
      else if (f.key() == "every" && f->is_number_integer() && f->get<int>() >= 0) rule.every = f->get<int>();
      else if (f.key() == "delay" && f->is_number() && f->get<double>() >= 0) rule.delay = f->get<float>();
      else if (f.key() == "operation" || f.key() == "every" || f.key() == "delay")
        problem("key \"" + name + "\": " + f->dump() +
                " is not " + (f.key() == "operation" ? "\"Random props\", \"Lucky bag rain\" or \"\"" :
                              f.key() == "every" ? "a whole number, 0 or more" : "a number of seconds, 0 or more") +
                "; using the default");
      else problem("unknown key \"" + name + "\" ignored");
    }
    s.rules[m] = rule;
  }
  return s;
}

OperationSettings OperationSettings::Load(const std::string& path, std::vector<std::string>* problems) {
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream buffer;
  buffer << in.rdbuf();
  json j = json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
  // A broken file is reported by the channel configuration; the offers then keep their defaults.
  if (j.is_discarded() || !j.is_object() || !j.contains("operations")) return {};
  return Read(j["operations"], path, problems);
}

OperationOffers::OperationOffers(OperationSettings settings) : settings_(std::move(settings)) {}

OperationOffers::~OperationOffers() {
  // With no engine runtime current, the clock object is left alone.
  if (engine::Runtime::CurrentOrNull())
    if (engine::GameObject* c = clock_.get()) {
      // Cleared before the destroy, so an Update that still runs finds null instead of a dead
      // owner.
      if (auto* clock = c->GetComponent<OperationClock>()) clock->offers = nullptr;
      engine::Destroy(c);
    }
}

void OperationOffers::EnsureClock() {
  if (clock_) return;
  engine::GameObject* g = engine::GameObject::Create("HostOperations");
  g->AddComponent<OperationClock>()->offers = this;
  engine::DontDestroyOnLoad(g);
  clock_ = g;
}

void OperationOffers::Announce(const std::string& moment) {
  if (moment.size() != 1 || moment[0] < '1' || moment[0] > '4') return;
  const int m = moment[0] - '1';
  const OperationRule& rule = settings_.rules[m];
  // Counted before any test, so a dropped offer is not made up later: with every = 3, losing the
  // third announcement means waiting for the sixth.
  ++announced_[m];
  if (rule.every <= 0 || rule.operation.empty() || announced_[m] % rule.every != 0) return;
  // The rest is measured up to the due time, not up to now: after a send at 100 s with a 120 s
  // gap, a rule with a 2 s delay passes again from 218 s.
  const float due = Now() + rule.delay;
  // One offer at a time, and a rest between them.
  if (!pending_.empty() || due - lastSent_ < settings_.minGapSeconds) return;
  pending_.push_back({rule.operation, due});
  EnsureClock();
}

void OperationOffers::Tick() {
  const float now = Now();
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].due > now) {
      ++i;
      continue;
    }
    // Copied because the erase destroys the entry. Queue and lastSent_ are both updated before the
    // send, so an Announce made during that call would already see the new state. The index stays
    // put, as the next entry has moved into it.
    const std::string op = pending_[i].operation;
    pending_.erase(pending_.begin() + static_cast<long>(i));
    lastSent_ = now;
    engine::Debug::Log("host: offering \"" + op + "\"");
    engine::HostActivity::SendToGame("callAcceptOperate", op);
  }
}

}  // namespace hostapp
