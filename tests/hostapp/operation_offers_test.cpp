// The desktop host's own offers: which operation after which announcement, how often, how late, and the rest
// between two offers; the "operations" settings of host.json with their problems named.
#include "hostapp/operation_offers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hostapp/desktop_host.h"

namespace hostapp {
namespace {

/// Stands in for the game's receiver: records the operations it is offered, with the real time they came.
class OperationReceiver : public engine::Component {
 public:
  std::vector<std::pair<std::string, float>> got;
  void Awake() override {
    RegisterMessage("callAcceptOperate", [this](const std::string& t) {
      got.emplace_back(t, engine::Time::realtimeSinceStartup());
    });
  }
};
REFLECT(OperationReceiver);

class OperationOffersTest : public ::testing::Test {
 protected:
  OperationOffersTest() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    receiver = engine::GameObject::Create("ClientIdeMessage")->AddComponent<OperationReceiver>();
  }
  ~OperationOffersTest() override { std::filesystem::remove(configFile); }
  void Run(double seconds) { rt.Advance(seconds, 1.0 / 60.0); }
  std::string WriteConfig(const std::string& text) {
    std::ofstream(configFile) << text;
    return configFile;
  }
  std::vector<std::string> Got() const {
    std::vector<std::string> out;
    for (auto& [op, at] : receiver->got) out.push_back(op);
    return out;
  }

  engine::Runtime rt;
  OperationReceiver* receiver = nullptr;
  std::string configFile = (std::filesystem::temp_directory_path() /
                            ("vaulter-ops-" + std::to_string(::getpid()) + ".json")).string();
};

TEST_F(OperationOffersTest, TheDefaultsOfferNowAndThenWithARestBetween) {
  DesktopHost host({.video = VideoMode::Success, .configPath = "/nonexistent/host.json"});
  // Hub visits: the third one brings the lucky bag two seconds later.
  host.Call("onReqOperate", "1");
  host.Call("onReqOperate", "1");
  Run(5);
  EXPECT_TRUE(Got().empty());
  host.Call("onReqOperate", "1");
  Run(1.9);
  EXPECT_TRUE(Got().empty());
  Run(0.2);
  EXPECT_EQ(Got(), std::vector<std::string>{"Random props"});
  // Two wins: the second would offer, but the last offer was only just sent.
  host.Call("onReqOperate", "3");
  host.Call("onReqOperate", "3");
  Run(3);
  EXPECT_EQ(Got().size(), 1u);
  // Losses never bring an offer.
  for (int i = 0; i < 6; ++i) host.Call("onReqOperate", "4");
  Run(130);
  EXPECT_EQ(Got().size(), 1u);
  // After the rest, the third level start brings the rain twelve seconds into the run.
  for (int i = 0; i < 3; ++i) host.Call("onReqOperate", "2");
  Run(11.9);
  EXPECT_EQ(Got().size(), 1u);
  Run(0.2);
  EXPECT_EQ(Got(), (std::vector<std::string>{"Random props", "Lucky bag rain"}));
  // Anything but a moment's number is not a moment.
  for (const char* text : {"", "5", "0", "11", "hub"}) host.Call("onReqOperate", text);
  EXPECT_EQ(host.offers().pending(), 0u);
}

TEST_F(OperationOffersTest, TheRulesComeFromHostJson) {
  DesktopHost host({.video = VideoMode::Success,
                    .configPath = WriteConfig(R"({"operations": {"loss": {"operation": "Lucky bag rain", "every": 1,
                                                  "delay": 0.5}, "hub": {"every": 0}, "minGapSeconds": 0}})")});
  EXPECT_TRUE(host.configProblems().empty());
  for (int i = 0; i < 4; ++i) host.Call("onReqOperate", "1");
  host.Call("onReqOperate", "4");
  Run(0.6);
  host.Call("onReqOperate", "4");
  Run(0.6);
  EXPECT_EQ(Got(), (std::vector<std::string>{"Lucky bag rain", "Lucky bag rain"}));
}

TEST_F(OperationOffersTest, BrokenSettingsAreNamedAndKeepTheirDefaults) {
  std::vector<std::string> problems;
  OperationSettings s = OperationSettings::Read(
      nlohmann::json::parse(R"({"hub": {"operation": "random props", "every": -1, "delay": "2", "colour": 1},
                                "lunch": {}, "win": 3, "minGapSeconds": -5})"),
      "host.json", &problems);
  const std::vector<std::string> keys = {"operations.hub.operation", "operations.hub.every", "operations.hub.delay",
                                         "operations.hub.colour", "operations.lunch", "operations.win",
                                         "operations.minGapSeconds"};
  ASSERT_EQ(problems.size(), keys.size());
  for (const std::string& key : keys) {
    bool named = false;
    for (auto& p : problems) named = named || (p.find("\"" + key + "\"") != std::string::npos && p.find("host.json") != std::string::npos);
    EXPECT_TRUE(named) << key;
  }
  const OperationSettings defaults;
  EXPECT_EQ(s.rules[0].operation, defaults.rules[0].operation);
  EXPECT_EQ(s.rules[0].every, defaults.rules[0].every);
  EXPECT_EQ(s.rules[0].delay, defaults.rules[0].delay);
  EXPECT_EQ(s.rules[2].every, defaults.rules[2].every);
  EXPECT_EQ(s.minGapSeconds, defaults.minGapSeconds);
  // The channel configuration does not call the offers' key unknown.
  DesktopHost host({.video = VideoMode::Success, .configPath = WriteConfig(R"({"operations": {}})")});
  EXPECT_TRUE(host.configProblems().empty());
}

}  // namespace
}  // namespace hostapp
