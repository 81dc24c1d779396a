#include "game/host/j_privacy_policy.h"

#include "../game_fixture.h"
#include "engine/ui/event_system.h"
#include "game/host/j_pp_details.h"

namespace game::testing {
namespace {

class ConsentTest : public GameTest {
 protected:
  /// Boots the consent scene as the game does; the host's message (if any) is sent before the scene exists.
  void Boot(const char* hostSays) {
    engine::SceneManager::LoadScene(0);
    if (hostSays) host.Send("callSHowPP", hostSays);
    Frame();  // the consent scene is made at the end of this frame
    Frame();  // the host's word arrives, then the scene starts
  }
  JPrivacyPolicy* Policy() {
    auto all = engine::Objects::FindObjectsOfType<JPrivacyPolicy>();
    return all.empty() ? nullptr : all[0];
  }
  engine::GameObject* Find(const std::string& path) { return engine::Objects::Find(path); }
};

TEST_F(ConsentTest, TheScreenWaitsForConsentOnlyWhenTheHostAsksAndNoneIsStored) {
  struct Case {
    const char* stored;   // the preference before the start (nullptr: none)
    const char* hostSays; // "callSHowPP" text (nullptr: the host says nothing)
    bool waits;
  };
  const std::vector<Case> cases = {
      {nullptr, "", true},         {nullptr, "show", true},  {"Agreed", "", false}, {"agreed", "", true},
      {nullptr, "jump", false},    {"Agreed", "jump", false}, {nullptr, nullptr, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("stored ") + (k.stored ? k.stored : "(none)") + ", host " +
                 (k.hostSays ? std::string("\"") + k.hostSays + "\"" : "silent"));
    rt.Clear();
    engine::PlayerPrefs::DeleteAll();
    if (k.stored) engine::PlayerPrefs::SetString(JPrivacyPolicy::kConsentKey, k.stored);
    Boot(k.hostSays);
    Run(0.5);
    EXPECT_EQ(Scene(), k.waits ? "Consent" : "Start");
    if (k.waits) {
      ASSERT_TRUE(Policy());
      EXPECT_TRUE(Policy()->view->activeInHierarchy());
    }
  }
}

TEST_F(ConsentTest, AcceptingStoresTheConsentAndOpensTheGame) {
  Boot("");
  ASSERT_EQ(Scene(), "Consent");
  ASSERT_TRUE(engine::ui::SimulateClick(*Find("PrivacyConsent/View/Form/Card/AgreeBtn")));
  Frame();
  EXPECT_EQ(Scene(), "Start");
  EXPECT_EQ(engine::PlayerPrefs::GetString(JPrivacyPolicy::kConsentKey), "Agreed");
  // Written to disk at once: a fresh read of the store has it.
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(engine::PlayerPrefs::GetString(JPrivacyPolicy::kConsentKey), "Agreed");
  // The next start skips the screen although the host asks again.
  Boot("");
  Frame();
  EXPECT_EQ(Scene(), "Start");
}

TEST_F(ConsentTest, DecliningAsksTheHostsQuitDialogAndThePolicyButtonsAskForTheText) {
  Boot("");
  host.ClearCalls();
  ASSERT_TRUE(engine::ui::SimulateClick(*Find("PrivacyConsent/View/Form/Card/DeclineBtn")));
  ASSERT_TRUE(engine::ui::SimulateClick(*Find("PrivacyConsent/View/Form/Card/HostPolicyLink")));
  EXPECT_EQ(host.CallsTo("ADShowQuit").size(), 1u);
  EXPECT_EQ(host.CallsTo("YinSiZhengCe").size(), 1u);
  Run(0.5);
  EXPECT_EQ(Scene(), "Consent") << "declining opens nothing";
  EXPECT_TRUE(engine::PlayerPrefs::GetString(JPrivacyPolicy::kConsentKey).empty());
}

TEST_F(ConsentTest, PolicyWindowShowsTheHostsTextAndKeepsItForMinusOne) {
  Boot("");
  auto details = engine::Objects::FindObjectsOfType<JPPDetails>();
  ASSERT_EQ(details.size(), 1u);
  JPPDetails* d = details[0];
  EXPECT_FALSE(d->View->activeSelf());
  struct Step {
    const char* answer;
    const char* shown;
  };
  const std::string longText = std::string("Vaulter privacy policy\n") + std::string(40, '\n') + "the end";
  for (const Step& s : {Step{longText.c_str(), longText.c_str()}, Step{"-1", longText.c_str()},
                        Step{"短的文字", "短的文字"}, Step{"-1", "短的文字"}}) {
    SCOPED_TRACE(std::string("answer ") + s.answer);
    host.ClearCalls();
    ASSERT_TRUE(engine::ui::SimulateClick(*Find("PrivacyConsent/View/Form/Card/PolicyLink")));
    ASSERT_EQ(host.CallsTo("YinSiZhengCeVal").size(), 1u);
    EXPECT_FALSE(d->View->activeSelf()) << "the window waits for the text";
    d->scrollView->verticalNormalizedPosition(0);
    host.Send("callYSVal", s.answer);
    Frame();
    EXPECT_TRUE(d->View->activeSelf());
    EXPECT_EQ(d->contetText->text, s.shown);
    // The content grows with the text, so a long text scrolls (and opens at its top) and a short one does not.
    auto* scroll = d->scrollView.get();
    const bool scrolls = s.shown == longText;
    EXPECT_EQ(scroll->content->sizeDelta.y > scroll->viewport->rect().height, scrolls);
    if (scrolls) EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "opens at the top";
    ASSERT_TRUE(engine::ui::SimulateClick(*Find("PrivacyConsent/PolicyWindow/Window/Card/CloseBtn")));
    Frame();
    EXPECT_FALSE(d->View->activeSelf());
  }
}

}  // namespace
}  // namespace game::testing
