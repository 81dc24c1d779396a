// The settings dialog: the music and sound switches, what the channel allows, and exit before it has answered.
#include "game/panels/setting_panel.h"

#include "game/panels/exit_panel.h"
#include "game/panels/logout_panel.h"
#include "game/ui/bk_music.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

// Drives a live SettingPanel with real clicks and reads the outcome from its widgets, the stored
// PlayerPrefs, the BKMusic source and the calls recorded by the fake host. Channel requests stay
// open until AnswerChannel replies, so the state before an answer can be checked as well as the
// state after it. Preferences and host calls outlive a single panel, so the looping tests hide the
// panel and run 0.6 seconds before the next round opens another.
class SettingPanelTest : public PanelTest {
 protected:
  // Reads the button's own flag, not that of its parents, so a fading or inactive ancestor does
  // not change the result.
  static bool Shown(const engine::Ref<engine::ui::Button>& b) { return b->gameObject().activeSelf(); }
  static std::vector<engine::GameObject*> Sounds() { return engine::Objects::FindGameObjectsWithTag("TempSounds"); }
  /// Answers every channel request waiting (the panel's inset and the dialog's own) with `json`.
  void AnswerChannel(const std::string& json) {
    // The call itself does the work and the loop ends once no request is left to answer. The frame
    // comes after the last answer, so the checks that follow see its effect.
    while (host.AnswerOldest("onChannelInfo", "callChannel", json)) {
    }
    Frame();
  }
};

TEST_F(SettingPanelTest, TheSwitchesShowHowTheSettingsStand) {
  struct Case {
    float music, sound;
  };
  // All four combinations are tried because a switch wired to the other setting would still pass
  // {1, 1} and {0, 0}; {0, 1} and {1, 0} expose it.
  for (Case k : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(std::to_string(k.music) + " " + std::to_string(k.sound));
    // The preferences have to be stored before the panel opens, since opening is what brings the
    // buttons in line with them.
    engine::PlayerPrefs::SetFloat("GameMusicValue", k.music);
    engine::PlayerPrefs::SetFloat("GameSoundValue", k.sound);
    SettingPanel* s = Open<SettingPanel>();
    // The "open" button stands for a setting that is on, and pressing it switches the setting off.
    // With music 0 and sound 1, musicCloseBtn and soundOpenBtn are the two that show.
    EXPECT_EQ(Shown(s->musicOpenBtn), k.music != 0);
    EXPECT_EQ(Shown(s->musicCloseBtn), k.music == 0);
    EXPECT_EQ(Shown(s->soundOpenBtn), k.sound != 0);
    EXPECT_EQ(Shown(s->soundCloseBtn), k.sound == 0);
    EXPECT_EQ(Calls("TestADShowNative", "101").size(), 1u);
    UIManager::Instance().HidePanel<SettingPanel>();
    Run(0.6);
    EXPECT_EQ(Calls("ADShowNative", "106").size(), 1u);
    // Without this the second round would count the first round's placements too and find 2 where
    // 1 is expected.
    host.ClearCalls();
  }
}

TEST_F(SettingPanelTest, SwitchingSoundOffCutsItsOwnClick) {
  SettingPanel* s = Open<SettingPanel>();
  BKMusic::Instance().PlaySound("Sounds/Win");  // something else still playing
  ASSERT_TRUE(Click(s->soundOpenBtn.get()));
  EXPECT_EQ(BKMusic::Instance().SoundValue(), 0.0f);
  // The fallback is 1, so a key that was never written reads as "on" and fails here.
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("GameSoundValue", 1), 0.0f);
  EXPECT_FALSE(Shown(s->soundOpenBtn));
  EXPECT_TRUE(Shown(s->soundCloseBtn));
  // The click was made and is silenced at once, with every other sound.
  for (engine::GameObject* g : Sounds()) {
    // Destruction is only requested at this point and the object can still be found until the next
    // frame, so silence has to be checked separately from removal.
    EXPECT_TRUE(g->destroyRequested());
    EXPECT_FALSE(g->GetComponent<engine::AudioSource>()->isPlaying());
  }
  Frame();
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SettingPanelTest, SwitchingSoundOnPlaysTheClickAtFullVolume) {
  engine::PlayerPrefs::SetFloat("GameSoundValue", 0);
  SettingPanel* s = Open<SettingPanel>();
  ASSERT_TRUE(Click(s->soundCloseBtn.get()));
  EXPECT_TRUE(Shown(s->soundOpenBtn));
  EXPECT_FALSE(Shown(s->soundCloseBtn));
  auto sounds = Sounds();
  // Exactly one sound, and at volume 1 although the stored value was 0 when the button was
  // pressed: the click must follow the new setting, not the old one.
  ASSERT_EQ(sounds.size(), 1u);
  auto* click = sounds[0]->GetComponent<engine::AudioSource>();
  EXPECT_EQ(click->clip, engine::Resources::LoadAsset<engine::AudioClip>("Sounds/Button"));
  EXPECT_EQ(click->volume, 1.0f);
  EXPECT_TRUE(click->isPlaying());
}

TEST_F(SettingPanelTest, SwitchingMusicOnAlwaysPlaysTheMusicFromTheStartAtVolumeOne) {
  BKMusic& audio = BKMusic::Instance();
  audio.PlayMusic("Sounds/BGM");
  // Moves playback well away from the start. Music that merely resumed would later read about 2
  // seconds, so the check for less than 0.05 proves a restart.
  Run(2.0);
  ASSERT_GT(audio.bkSource->time(), 1.5f);
  SettingPanel* s = Open<SettingPanel>();
  ASSERT_TRUE(Click(s->musicOpenBtn.get()));
  EXPECT_FALSE(audio.bkSource->isPlaying());
  EXPECT_TRUE(audio.bkSource->mute);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("GameMusicValue", 1), 0.0f);
  audio.bkSource->volume = 0.3f;  // whatever the source was left at
  ASSERT_TRUE(Click(s->musicCloseBtn.get()));
  EXPECT_TRUE(audio.bkSource->isPlaying());
  EXPECT_FALSE(audio.bkSource->mute);
  EXPECT_LT(audio.bkSource->time(), 0.05f);
  EXPECT_EQ(audio.bkSource->volume, 1.0f);
  EXPECT_EQ(audio.bkSource->clip, engine::Resources::LoadAsset<engine::AudioClip>("Sounds/BGM"));
  // The fallback is 0 this time, so only a value really written as 1 passes.
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("GameMusicValue", 0), 1.0f);
  EXPECT_TRUE(Shown(s->musicOpenBtn));
  EXPECT_FALSE(Shown(s->musicCloseBtn));
}

TEST_F(SettingPanelTest, ExitBeforeAnyChannelAnswerAsksTheHostsQuitDialog) {
  SettingPanel* s = Open<SettingPanel>();
  EXPECT_FALSE(s->exitbool);
  // Drops the calls made while opening, leaving only what the exit button causes.
  host.ClearCalls();
  ASSERT_TRUE(Click(s->exitBtn.get()));
  EXPECT_EQ(host.CallsTo("ADShowQuit").size(), 1u);
  EXPECT_EQ(UIManager::Instance().GetPanel<ExitPanel>(), nullptr);
  EXPECT_TRUE(Sounds().empty());  // the host's dialog makes no click of ours
}

TEST_F(SettingPanelTest, TheChannelAnswerShowsLogoutAndMailAndAllowsTheExitDialog) {
  struct Case {
    Language language;
    const char* email;
  };
  for (Case k : {Case{Language::English, "Email:help@vaulter.game"}, Case{Language::Chinese, "客服邮箱:help@vaulter.game"}}) {
    SCOPED_TRACE(k.email);
    CurrentLanguage::value = k.language;
    SettingPanel* s = Open<SettingPanel>();
    // Both start hidden on each newly opened panel, so their showing later is the answer's doing.
    EXPECT_FALSE(Shown(s->logoutBtn));
    EXPECT_FALSE(s->email->gameObject().activeSelf());
    AnswerChannel(R"({"showLogout": true, "showMail": true, "mail": "help@vaulter.game", "showExit": true})");
    EXPECT_TRUE(Shown(s->logoutBtn));
    EXPECT_TRUE(s->email->gameObject().activeSelf());
    // The prefix comes from the current language and the address from the channel's answer.
    EXPECT_EQ(s->email->text, k.email);
    EXPECT_TRUE(s->exitbool);

    host.ClearCalls();
    ASSERT_TRUE(Click(s->exitBtn.get()));
    ExitPanel* exit = UIManager::Instance().GetPanel<ExitPanel>();
    ASSERT_NE(exit, nullptr);
    // The two ways out exclude each other: with exitbool set, the press opens our ExitPanel and
    // the host's quit dialog is not asked for.
    EXPECT_TRUE(host.CallsTo("ADShowQuit").empty());
    UIManager::Instance().HidePanel<ExitPanel>();
    ASSERT_TRUE(Click(s->logoutBtn.get()));
    EXPECT_NE(UIManager::Instance().GetPanel<LogoutPanel>(), nullptr);
    UIManager::Instance().HidePanel<LogoutPanel>();
    UIManager::Instance().HidePanel<SettingPanel>();
    Run(0.6);
  }
}

TEST_F(SettingPanelTest, AChannelThatForbidsTheExitDialogHidesLogoutAndMail) {
  SettingPanel* s = Open<SettingPanel>();
  // Shown as an earlier answer would have left them, so that the answer has something to hide.
  s->logoutBtn->gameObject().SetActive(true);
  s->email->gameObject().SetActive(true);
  s->exitbool = true;
  AnswerChannel(R"({"showLogout": false, "showMail": false, "mail": "x@y", "showExit": false})");
  EXPECT_FALSE(Shown(s->logoutBtn));
  EXPECT_FALSE(s->email->gameObject().activeSelf());
  EXPECT_FALSE(s->exitbool);
  host.ClearCalls();
  ASSERT_TRUE(Click(s->exitBtn.get()));
  EXPECT_EQ(host.CallsTo("ADShowQuit").size(), 1u);
}

TEST_F(SettingPanelTest, ExitStaysAliveAfterTheChannelRefusedOrNeverAnsweredTheDialog) {
  SettingPanel* s = Open<SettingPanel>();
  AnswerChannel(R"({"showExit": true})");
  ASSERT_TRUE(s->exitbool);
  // Looks the dialog up on each call because it may have gone in the meantime; -1 stands for "no
  // dialog" and cannot be mistaken for an alpha. Existence alone is not enough to test, as the
  // dialog already exists while its question is still waiting.
  auto dialogAlpha = [] {
    ExitPanel* exit = UIManager::Instance().GetPanel<ExitPanel>();
    return exit ? exit->panelCanvasGroup->alpha : -1.0f;
  };

  // The dialog's own question is refused: the host's quit dialog shows and ours goes away.
  host.ClearCalls();
  // The settings panel was told yes, so the press opens our dialog, which then puts its own
  // question to the channel.
  ASSERT_TRUE(Click(s->exitBtn.get()));
  ASSERT_NE(UIManager::Instance().GetPanel<ExitPanel>(), nullptr);
  AnswerChannel(R"({"showExit": false})");
  EXPECT_EQ(host.CallsTo("ADShowQuit").size(), 1u);
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<ExitPanel>(), nullptr);

  // The next press asks again and, allowed this time, the dialog shows.
  host.ClearCalls();
  ASSERT_TRUE(Click(s->exitBtn.get()));
  AnswerChannel(R"({"showExit": true})");
  Run(0.6);
  EXPECT_FLOAT_EQ(dialogAlpha(), 1.0f);
  UIManager::Instance().HidePanel<ExitPanel>();
  Run(0.6);

  // A question never answered: the next press hands quitting to the host's dialog instead of doing nothing, and
  // the one after that asks again.
  host.ClearCalls();
  // No answer is given after this press, so the dialog is left waiting and the host has not been
  // asked to quit yet.
  ASSERT_TRUE(Click(s->exitBtn.get()));
  EXPECT_TRUE(host.CallsTo("ADShowQuit").empty());
  ASSERT_TRUE(Click(s->exitBtn.get()));
  EXPECT_EQ(host.CallsTo("ADShowQuit").size(), 1u);
  Run(0.6);
  EXPECT_EQ(UIManager::Instance().GetPanel<ExitPanel>(), nullptr);
  // The unanswered dialog is gone by now, so this press opens a new one instead of falling back to
  // the host again.
  ASSERT_TRUE(Click(s->exitBtn.get()));
  AnswerChannel(R"({"showExit": true})");
  Run(0.6);
  EXPECT_FLOAT_EQ(dialogAlpha(), 1.0f);
}

}  // namespace
// The mail line is for an address a player can write to: the channel's flag alone does not show a placeholder.
TEST_F(SettingPanelTest, TheMailLineShowsOnlyARealAddress) {
  struct Case {
    const char* mail;
    bool shown;
  };
  // The flag is true in every case, so the address alone decides. Refused are the reserved example
  // and test domains, an empty string, a domain with no dot ("x@y"), nothing before the "@", two
  // "@" signs, a space, and a domain ending in a dot.
  for (Case k : {Case{"help@vaulter.game", true}, Case{"kefu@mail.vaulter.cn", true}, Case{"support@example.com", false},
                 Case{"help@shop.example.org", false}, Case{"me@mail.test", false}, Case{"", false},
                 Case{"x@y", false}, Case{"@vaulter.game", false}, Case{"a@b@vaulter.game", false},
                 Case{"a b@vaulter.game", false}, Case{"help@vaulter.", false}}) {
    SCOPED_TRACE(k.mail);
    SettingPanel* s = Open<SettingPanel>();
    // The address is pasted into the JSON unescaped, so a new case must not contain a quote or a
    // backslash.
    AnswerChannel(std::string(R"({"showMail": true, "mail": ")") + k.mail + R"("})");
    EXPECT_EQ(s->email->gameObject().activeSelf(), k.shown);
    // Each address gets a new panel; otherwise a line shown for one address could still be up when
    // the next is refused.
    UIManager::Instance().HidePanel<SettingPanel>();
    Run(0.6);
  }
}

}  // namespace game::testing
