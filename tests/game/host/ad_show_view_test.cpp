/*
 * Checks the parts of the interface that appear or vanish by the channel's flags, and the commands
 * their buttons send. AdShowIcon, AdShowSideBar and AdShowView each ask for the channel when they
 * start, so a test runs a frame to get the requests queued and then sends one callChannel answer
 * per request. The last test covers the strip's buttons and the mask that the host lifts.
 */
#include "game/host/ad_show_view.h"

#include "game/host/ad_show_icon.h"
#include "game/host/ad_show_side_bar.h"
#include "game/host/j_ad_mask.h"
#include "game/host/language.h"
#include "host_fixture.h"

namespace game::testing {
namespace {

// Parts hang under the strip's root, which is why a round destroys just the root.
engine::GameObject* Child(engine::GameObject* parent, const char* name) {
  engine::GameObject* g = engine::GameObject::Create(name);
  g->transform().SetParent(&parent->transform());
  return g;
}

TEST_F(HostTest, ChannelFlagsShowTheIconTheSideBarAndTheSettingsStrip) {
  struct Case {
    const char* answer;
    bool icon, sideBar, policy, more, logout, mail;
    Language language;
    const char* emailText;
  };
  // The two rows have opposite values for all six visibility results, so a part that ignored its
  // flag would fail in one of them.
  const std::vector<Case> cases = {
      {R"({"showAdIcon": true, "ysclBtn": true, "showMail": true, "mail": "help@vaulter.example"})", true, false,
       true, false, false, true, Language::Chinese, "客服邮箱:help@vaulter.example"},
      {R"({"showSideCard": true, "moreGames": true, "showLogout": true, "mail": "m@x"})", false, true, false, true,
       true, false, Language::English, "Email:m@x"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answer);
    CurrentLanguage::value = k.language;
    engine::GameObject* root = engine::GameObject::Create("Strip");
    auto* icon1 = Child(root, "Icon1")->AddComponent<AdShowIcon>();
    auto* icon2 = Child(root, "Icon2")->AddComponent<AdShowIcon>();
    auto* side = Child(root, "Side")->AddComponent<AdShowSideBar>();
    auto* view = root->AddComponent<AdShowView>();
    view->policyButton = Child(root, "Policy");
    view->moreButton = Child(root, "More");
    view->resButton = Child(root, "Logout");
    engine::GameObject* mail = Child(root, "Mail");
    view->emailText = mail->AddComponent<engine::ui::Text>();
    host.ClearCalls();
    Frame();  // every component asks for the channel when it starts
    EXPECT_EQ(host.CallsTo("onChannelInfo").size(), 4u);
    // One answer serves one waiting request, so the two icons, the side bar and the view need four
    // answers between them.
    for (int i = 0; i < 4; ++i) Answer("callChannel", k.answer);
    EXPECT_EQ(icon1->gameObject().activeSelf(), k.icon);
    EXPECT_EQ(icon2->gameObject().activeSelf(), k.icon);
    EXPECT_EQ(side->gameObject().activeSelf(), k.sideBar);
    EXPECT_EQ(view->policyButton->activeSelf(), k.policy);
    EXPECT_EQ(view->moreButton->activeSelf(), k.more);
    EXPECT_EQ(view->resButton->activeSelf(), k.logout);
    EXPECT_EQ(mail->activeSelf(), k.mail);
    // The address is written even when its line is hidden: the second row has no showMail, yet
    // expects "Email:m@x". The label in front follows the current language.
    EXPECT_EQ(view->emailText->text, k.emailText);
    engine::Destroy(root);
    // Lets the destroyed strip go before the next round, which counts requests again.
    Frame();
  }
  CurrentLanguage::value = Language::English;
}

TEST_F(HostTest, AHiddenIconStaysHidden) {
  auto* icon = engine::GameObject::Create("Icon")->AddComponent<AdShowIcon>();
  Frame();
  Answer("callChannel", R"({"showAdIcon": false})");
  ASSERT_FALSE(icon->gameObject().activeSelf());
  // Created only after the first icon has hidden itself, so the answer below meets one active and
  // one inactive icon.
  auto* later = engine::GameObject::Create("Later")->AddComponent<AdShowIcon>();
  Frame();
  Answer("callChannel", R"({"showAdIcon": true})");
  EXPECT_TRUE(later->gameObject().activeSelf());
  EXPECT_FALSE(icon->gameObject().activeSelf()) << "an icon that hid itself is not active, so not shown again";
}

TEST_F(HostTest, StripButtonsAndTheMask) {
  auto* view = engine::GameObject::Create("Strip")->AddComponent<AdShowView>();
  // No frame has run yet, so the view has not started and its own channel request does not mix
  // with the button commands.
  host.ClearCalls();
  view->OnClickPolicyButton();
  view->OnClickMoreButton();
  view->OnClickLogoutButton();
  view->OnClickQuitButton();
  EXPECT_EQ(Sent(), (Calls{{"YinSiZhengCe", ""}, {"ADShowMoreExciting", ""}, {"onLogout", ""}, {"ADShowQuit", ""}}));

  engine::GameObject* cover = engine::GameObject::Create("Cover");
  auto* mask = engine::GameObject::Create("Mask")->AddComponent<JADMask>();
  // Set before the first frame, because the mask lifts its cover when it starts and needs to know
  // it by then.
  mask->View = cover;
  Frame();
  EXPECT_FALSE(cover->activeSelf()) << "lifted when the mask starts";
  cover->SetActive(true);
  // The text is arbitrary: the command alone lifts the cover.
  Answer("abMask", "anything");
  EXPECT_FALSE(cover->activeSelf()) << "and whenever the host says abMask";
}

}  // namespace
}  // namespace game::testing
