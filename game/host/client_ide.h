// Vaulter — the host application's method names.
//
// Every name the host understands, sent or not; the unsent ones complete the host's vocabulary. Native-ad reports
// ("reportAdShow" and friends) belong to the native ad views and are not listed here.
#pragma once

namespace game {

struct ClientIde {
  static constexpr const char* Interstitial = "ADInterstitial";
  static constexpr const char* Video = "ADShowVideo";
  static constexpr const char* NativeNt = "ADShowNativeNt";
  static constexpr const char* Native = "ADShowNative";
  static constexpr const char* iconNative = "showIconNavtive";
  static constexpr const char* HideNative = "ADHideNative";
  static constexpr const char* Quit = "ADShowQuit";
  static constexpr const char* MoreExciting = "ADShowMoreExciting";
  static constexpr const char* Yscl = "YinSiZhengCe";
  static constexpr const char* YsclVal = "YinSiZhengCeVal";
  static constexpr const char* Alert = "ADShowAlert";
  static constexpr const char* Toast = "ADShowTost";
  static constexpr const char* TestNative = "TestADShowNative";
  static constexpr const char* TestInterstitial = "TestADInterstitial";
  static constexpr const char* TestVideo = "TestADShowVideo";
  static constexpr const char* Ready = "onReady";
  static constexpr const char* ChannelInfo = "onChannelInfo";
  static constexpr const char* Logout = "onLogout";
  static constexpr const char* ABPath = "onAbPath";
  static constexpr const char* ReqOperate = "onReqOperate";
  static constexpr const char* onSideBar = "onShowSideCardView";
  static constexpr const char* onInit = "onInit";
  static constexpr const char* EnterGame = "onEnterGame";
  static constexpr const char* vibShort = "onVibrateShort";
  static constexpr const char* vibLong = "onVibrateLong";
};

}  // namespace game
