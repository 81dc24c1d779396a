// Vaulter — the channel configuration handed to whoever asked for it.
//
// A fresh ChannelObj is made from the receiver's last configuration for every channel request the host answers, and
// belongs to that request's callback from then on. Panels read, say, `obj.safeSize()` for their safe-area inset and
// `obj.showExit()` to decide between their own exit dialog and the host's.
#pragma once

#include <string>

#include "game/host/channel.h"

namespace game {

class ChannelObj {
 public:
  ChannelObj() = default;
  /// Note the order: platform comes second here, unlike the properties.
  ChannelObj(Channel initChannel, Platform platform, std::string mail, bool moreGames, bool ysclBtn, bool showMail,
             bool showAdIcon, bool showLogout, bool showExit, bool showSideCard, int safeSize)
      : initChannel_(initChannel), mail_(std::move(mail)), moreGames_(moreGames), ysclBtn_(ysclBtn),
        showMail_(showMail), showAdIcon_(showAdIcon), showLogout_(showLogout), showExit_(showExit),
        showSideCard_(showSideCard), platform_(platform), safeSize_(safeSize) {}

  Channel initChannel() const { return initChannel_; }
  void initChannel(Channel v) { initChannel_ = v; }
  /// Contact e-mail address, shown after "客服邮箱:" / "Email:".
  const std::string& mail() const { return mail_; }
  void mail(std::string v) { mail_ = std::move(v); }
  bool moreGames() const { return moreGames_; }
  void moreGames(bool v) { moreGames_ = v; }
  bool ysclBtn() const { return ysclBtn_; }
  void ysclBtn(bool v) { ysclBtn_ = v; }
  bool showMail() const { return showMail_; }
  void showMail(bool v) { showMail_ = v; }
  bool showAdIcon() const { return showAdIcon_; }
  void showAdIcon(bool v) { showAdIcon_ = v; }
  bool showLogout() const { return showLogout_; }
  void showLogout(bool v) { showLogout_ = v; }
  /// True: the game shows its own exit dialog; false: the host's quit dialog is used.
  bool showExit() const { return showExit_; }
  void showExit(bool v) { showExit_ = v; }
  bool showSideCard() const { return showSideCard_; }
  void showSideCard(bool v) { showSideCard_ = v; }
  Platform platform() const { return platform_; }
  void platform(Platform v) { platform_ = v; }
  /// Horizontal safe-area inset, in interface units.
  int safeSize() const { return safeSize_; }
  void safeSize(int v) { safeSize_ = v; }

 private:
  Channel initChannel_ = Channel::Null;
  std::string mail_;
  bool moreGames_ = false;
  bool ysclBtn_ = false;
  bool showMail_ = false;
  bool showAdIcon_ = false;
  bool showLogout_ = false;
  bool showExit_ = false;
  bool showSideCard_ = false;
  Platform platform_ = Platform::Null;
  int safeSize_ = 0;
};

}  // namespace game
