/*
 * Drives the settings dialog: Init asks the host's channel for its configuration and wires the
 * buttons, and ShowPanel sets the switch pairs from the values BKMusic holds. The channel's answer
 * comes through a callback that sets the log-out button, the mail line and exitbool, which the
 * exit button consults when pressed. Each switch handler flips its own pair of buttons and tells
 * BKMusic, so the display and the audio state must be changed together.
 */
#include "game/panels/setting_panel.h"

#include "engine/bridge/host_activity.h"
#include "game/host/ad_show.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/panels/click_sound.h"
#include "game/panels/exit_panel.h"
#include "game/panels/logout_panel.h"
#include "game/panels/panel_buttons.h"
#include "game/ui/bk_music.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT_DERIVED(SettingPanel, BasePanel, closeBtn, musicOpenBtn, musicCloseBtn, soundOpenBtn, soundCloseBtn, exitBtn,
                logoutBtn, email);

bool SettingPanel::IsRealMailAddress(const std::string& mail) {
  size_t at = mail.find('@');
  if (at == std::string::npos || at == 0 || mail.find('@', at + 1) != std::string::npos) return false;
  if (mail.find_first_of(" \t\r\n") != std::string::npos) return false;
  std::string domain = mail.substr(at + 1);
  size_t lastDot = domain.rfind('.');
  if (lastDot == std::string::npos || lastDot == 0 || lastDot + 1 >= domain.size()) return false;
  // The names kept for examples and tests never take mail (example.com, x.test, ...).
  std::string top = domain.substr(lastDot + 1);
  std::string rest = domain.substr(0, lastDot);
  // The label just before the top one, or all of rest when it holds no dot. For "mail.example.com"
  // top is "com", rest is "mail.example" and second is "example", so subdomains of a reserved name
  // are refused too.
  std::string second = rest.substr(rest.rfind('.') == std::string::npos ? 0 : rest.rfind('.') + 1);
  for (const char* reserved : {"test", "invalid", "localhost", "example"})
    if (top == reserved) return false;
  return second != "example";
}

void SettingPanel::Init() {
  // The callback holds this reference instead of a bare this, because the answer can arrive after
  // the panel is gone.
  engine::Ref<SettingPanel> self(this);
  try {
    // The host call can throw. It is caught here so that the wiring below still takes place and
    // the dialog can at least be closed.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelCallback([self](ChannelObj c) {
                               SettingPanel* panel = self.get();
                               if (!panel) return;  // the dialog closed before the host answered
                               SetShown(panel->logoutBtn.get(), c.showLogout());
                               // The line only for a real address: a placeholder or an empty one is no help.
                               SetShown(panel->email.get(), c.showMail() && IsRealMailAddress(c.mail()));
                               if (auto* t = panel->email.get()) t->text = AdShow::AdFanYi("客服邮箱:", "Email:") + c.mail();
                               panel->exitbool = c.showExit();
                             }));
  } catch (const engine::HostCallError& e) {
    // No channel: the dialog works with its defaults (exit asks the host).
    engine::Debug::LogError(std::string("SettingPanel: ") + e.what());
  }

  WireButton(*this, closeBtn.get(), "closeBtn", [] {
    UIManager::Instance().HidePanel<SettingPanel>();
    PlayButtonSound();
  });
  WireButton(*this, musicOpenBtn.get(), "musicOpenBtn", [this] {
    // The pair is swapped by hand because ShowSwitches runs only when the panel is shown.
    SetShown(musicOpenBtn.get(), false);
    SetShown(musicCloseBtn.get(), true);
    BKMusic::Instance().StopMusic();
    PlayButtonSound();
  });
  WireButton(*this, musicCloseBtn.get(), "musicCloseBtn", [this] {
    SetShown(musicOpenBtn.get(), true);
    SetShown(musicCloseBtn.get(), false);
    BKMusic::Instance().PlayMusic("Sounds/BGM");
    PlayButtonSound();
  });
  WireButton(*this, soundOpenBtn.get(), "soundOpenBtn", [this] {
    SetShown(soundOpenBtn.get(), false);
    SetShown(soundCloseBtn.get(), true);
    // The click starts and is cut off at once with every other sound.
    PlayButtonSound();
    BKMusic::Instance().StopSound();
  });
  WireButton(*this, soundCloseBtn.get(), "soundCloseBtn", [this] {
    SetShown(soundOpenBtn.get(), true);
    SetShown(soundCloseBtn.get(), false);
    BKMusic::Instance().OpenSound();
    PlayButtonSound();
  });
  WireButton(*this, exitBtn.get(), "exitBtn", [this] {
    // Read at the press, not at wiring time, so a channel answer that arrives after Init still
    // decides which dialog opens.
    if (exitbool) {
      ExitPanel* waiting = UIManager::Instance().GetPanel<ExitPanel>();
      if (waiting && waiting->waitingForChannel) {
        // The channel never answered the dialog's question: quitting goes to the host's own dialog instead.
        waiting->GiveUp();
        AdShow::AdQuit();
        return;
      }
      UIManager::Instance().ShowPanel<ExitPanel>();
      PlayButtonSound();
    } else {
      AdShow::AdQuit();  // the host's own quit dialog
    }
  });
  WireButton(*this, logoutBtn.get(), "logoutBtn", [] {
    UIManager::Instance().ShowPanel<LogoutPanel>();
    PlayButtonSound();
  });
}

void SettingPanel::ShowPanel() {
  BasePanel::ShowPanel();
  ShowSwitches();
  ClientIdeSystem::Control(ClientIde::Native, "101", true);
}

void SettingPanel::ShowSwitches() {
  BKMusic& audio = BKMusic::Instance();
  // Any value other than 0 counts as on, and exactly one button of each pair is shown.
  const bool musicOn = audio.MusicValue() != 0;
  SetShown(musicOpenBtn.get(), musicOn);
  SetShown(musicCloseBtn.get(), !musicOn);
  const bool soundOn = audio.SoundValue() != 0;
  SetShown(soundOpenBtn.get(), soundOn);
  SetShown(soundCloseBtn.get(), !soundOn);
}

void SettingPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

}  // namespace game
