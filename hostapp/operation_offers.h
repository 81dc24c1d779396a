// Vaulter desktop host — the offers a phone host sends on its own: the lucky bag and the lucky-bag rain.
//
// The game announces its moments with "onReqOperate" (1 the hub, 2 a level under way, 3 a win, 4 a loss). A real
// host answers some of them, later, with "callAcceptOperate" and an operation name; this one does so by rules read
// from the "operations" object of host.json (every key optional):
//
//   "operations": {
//     "hub":      { "operation": "Random props",   "every": 3, "delay": 2 },
//     "gameplay": { "operation": "Lucky bag rain", "every": 3, "delay": 12 },
//     "win":      { "operation": "Random props",   "every": 2, "delay": 1.5 },
//     "loss":     { "operation": "",               "every": 0 },
//     "minGapSeconds": 120
//   }
//
// A rule sends its operation on every `every`-th announcement of its moment (0 or an empty operation: never),
// `delay` seconds of real time after it, and never sooner than minGapSeconds after the last offer sent. The defaults
// are the ones above: a player meets an offer now and then, never twice within two minutes and never after a loss.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"

namespace hostapp {

struct OperationRule {
  std::string operation;
  int every = 0;
  float delay = 0;
};

struct OperationSettings {
  /// By announcement: hub (1), gameplay (2), win (3), loss (4).
  std::array<OperationRule, 4> rules{{{"Random props", 3, 2.0f},
                                      {"Lucky bag rain", 3, 12.0f},
                                      {"Random props", 2, 1.5f},
                                      {"", 0, 0.0f}}};
  float minGapSeconds = 120;

  /// The "operations" object of host.json (`where` names the file in messages); problems are appended, each
  /// naming the key, and what is broken keeps its default.
  static OperationSettings Read(const nlohmann::json& operations, const std::string& where,
                                std::vector<std::string>* problems);
  /// Reads the "operations" key of the host.json at `path` (the defaults when the file or the key is absent).
  static OperationSettings Load(const std::string& path, std::vector<std::string>* problems);
};

class OperationOffers {
 public:
  explicit OperationOffers(OperationSettings settings);
  ~OperationOffers();

  /// The game's "onReqOperate" with its text ("1" … "4"); anything else is ignored.
  void Announce(const std::string& moment);
  /// Sends what is due (called every frame by the host's clock object).
  void Tick();

  /// Offers waiting for their moment.
  size_t pending() const { return pending_.size(); }
  const OperationSettings& settings() const { return settings_; }

 private:
  struct Pending {
    std::string operation;
    float due = 0;  // real seconds since start
  };
  void EnsureClock();

  OperationSettings settings_;
  std::array<int, 4> announced_{};
  std::vector<Pending> pending_;
  float lastSent_ = -1e9f;
  engine::Ref<engine::GameObject> clock_;
};

}  // namespace hostapp
