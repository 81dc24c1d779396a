/*
 * Turns the game's named placements and service requests into ClientIdeSystem::Control calls. Most
 * methods send one command and keep no state. AdQuitFrom and AdIsOppo instead ask for the channel
 * configuration and decide in the callback that receives it, so their actions run from there.
 */
#include "game/host/ad_show.h"

#include "engine/core/debug.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/host/language.h"

namespace game {

namespace {
void Native(const char* code) { ClientIdeSystem::Control(ClientIde::Native, code); }
// The extra `true` selects the test form of the same placement command.
void TestNative(const char* code) { ClientIdeSystem::Control(ClientIde::Native, code, true); }
}  // namespace

void AdShow::AdCom() { Native("101"); }
// The placement goes first, so if the host throws on it the interstitial is not requested.
void AdShow::AdPause() {
  AdCom();
  ClientIdeSystem::Control(ClientIde::TestInterstitial);
}
void AdShow::AdLoad() { Native("102"); }
void AdShow::AdLoadEnd() { Native("144"); }
void AdShow::AdWin() { TestNative("103"); }
void AdShow::AdLost() { TestNative("104"); }
void AdShow::AdLevelChoose() { Native("105"); }
void AdShow::AdHome() { Native("106"); }
void AdShow::AdOther() { Native("107"); }
void AdShow::AdInGame() { Native("108"); }
void AdShow::AdInGamePause() { Native("109"); }
void AdShow::AdStartToGame() { Native("110"); }

void AdShow::AdQuit() { ClientIdeSystem::Control(ClientIde::Quit); }
void AdShow::AdLogout() { ClientIdeSystem::Control(ClientIde::Logout); }
void AdShow::AdYscl() { ClientIdeSystem::Control(ClientIde::Yscl); }
void AdShow::AdMore() { ClientIdeSystem::Control(ClientIde::MoreExciting); }
void AdShow::AdSideBar() { ClientIdeSystem::Control(ClientIde::onSideBar); }
void AdShow::AdVibLong() { ClientIdeSystem::Control(ClientIde::vibLong); }
void AdShow::AdVibShort() { ClientIdeSystem::Control(ClientIde::vibShort); }

// The language is settled here, so the host receives a single finished text.
void AdShow::AdAlert(const std::string& ch, const std::string& en) {
  ClientIdeSystem::Control(ClientIde::Alert, AdFanYi(ch, en));
}

std::string AdShow::AdFanYi(const std::string& ch, const std::string& en) {
  return CurrentLanguage::value == Language::Chinese ? ch : en;
}

// Both functions are captured by copy, so they stay valid if the answer comes after this call has
// returned. Either may be empty. `refused` runs after the quit request has been handed to the
// host, and not at all if that request throws.
void AdShow::AdQuitFrom(std::function<void()> action, std::function<void()> refused) {
  ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelCallback([action, refused](ChannelObj obj) {
                             if (obj.showExit()) {
                               if (action) action();
                             } else {
                               AdQuit();
                               if (refused) refused();
                             }
                           }));
}

// The channel's name is logged whatever it is; `action` may be empty and is then skipped.
void AdShow::AdIsOppo(std::function<void()> action) {
  ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelCallback([action](ChannelObj obj) {
                             engine::Debug::Log(ChannelName(obj.initChannel()));
                             if (obj.initChannel() == Channel::oppo && action) action();
                           }));
}

// Both times are cut to their dates before subtracting: from 23:50 on the 1st to 00:10 on the 2nd
// gives 1, although only twenty minutes passed.
int AdShow::AdDayDiff(const engine::DateTime& dateStart, const engine::DateTime& dateEnd) {
  engine::DateTime start = dateStart.Date();
  engine::DateTime end = dateEnd.Date();
  int days = (end - start).Days();
  engine::Debug::Log(end.ToString() + "-" + start.ToString() + "=" + std::to_string(days));
  return days;
}

}  // namespace game
