/*
 * Plays the part of the platform host on a desktop: the game calls in by method name, and answers
 * go back through SendToGame. Call checks the name, offers the call to the house ads, then opens a
 * screen, replies directly or just logs. Videos, toasts, the quit dialog and the privacy window
 * share one canvas that is made on first use. Their callbacks hold a weak handle to the host,
 * which the destructor clears, so a button pressed later does nothing. The back key closes these
 * screens from the top down.
 */
#include "hostapp/desktop_host.h"

#include <algorithm>
#include <set>

#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "hostapp/host_back_key.h"
#include "hostapp/host_bundles.h"
#include "hostapp/house_ads.h"
#include "hostapp/overlay_ui.h"
#include "hostapp/toast.h"
#include "hostapp/video_overlay.h"

namespace hostapp {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using namespace overlay;

namespace {

void Log(const std::string& line) { engine::Debug::Log("host: " + line); }

// Every name the host accepts. Being listed does not mean that something visible happens: names
// without a branch in Call, such as "onVibrateShort", are just logged unless the house ads take
// them.
const std::set<std::string>& Vocabulary() {
  static const std::set<std::string> names = {
      "ADInterstitial", "ADShowVideo", "ADShowNativeNt", "ADShowNative", "showIconNavtive", "ADHideNative",
      "ADShowQuit", "ADShowMoreExciting", "YinSiZhengCe", "YinSiZhengCeVal", "ADShowAlert", "ADShowTost",
      "onReady", "onChannelInfo", "onLogout", "onAbPath", "onReqOperate", "onShowSideCardView", "onInit",
      "onEnterGame", "onVibrateShort", "onVibrateLong",
      // native advertisement reports, for the big card and the icon
      "reportAdShow", "reportAdClick", "reportAdclose", "startDownload", "icon_reportAdShow", "icon_reportAdClick",
      "icon_reportAdclose", "icon_startDownload"};
  return names;
}

}  // namespace

// The match is exact and case-sensitive; other text, the empty string included, gives nullopt, and
// the caller decides what to do then.
std::optional<VideoMode> ParseVideoMode(const std::string& text) {
  if (text == "success") return VideoMode::Success;
  if (text == "fail") return VideoMode::Fail;
  if (text == "interactive") return VideoMode::Interactive;
  return std::nullopt;
}

bool DesktopHost::KnowsMethod(const std::string& method) {
  // rfind with position 0 can match at the very start and nowhere else, so it is a prefix test.
  // "TestADShowVideo" passes because the remaining "ADShowVideo" is in the list; "Test" alone
  // leaves an empty name and is refused.
  if (Vocabulary().count(method)) return true;
  // The game's test flag puts "Test" in front of any name ("TestADShowVideo", "TestADShowNative").
  return method.rfind("Test", 0) == 0 && Vocabulary().count(method.substr(4));
}

DesktopHost::DesktopHost(Settings settings)
    : settings_(std::move(settings)),
      offers_(OperationSettings::Load(settings_.configPath.empty() ? DefaultConfigPath() : settings_.configPath,
                                      &configProblems_)),
      self_(std::make_shared<DesktopHost*>(this)) {
  // The same path rule as for the offers in the initializer list: an empty setting means the
  // default file. Both loaders report into the same problem list.
  std::string path = settings_.configPath.empty() ? DefaultConfigPath() : settings_.configPath;
  config_ = LoadHostConfig(path, &configProblems_);
  if (settings_.houseAds) houseAds_ = std::make_unique<HouseAds>();
  // Without connect the host is built but not made current, so a host that is already current
  // stays in place.
  if (settings_.connect) SetCurrent(this);
}

// Emptying the shared slot comes first: callbacks lock the handle and then test the pointer inside
// it, so they stop here even if something else still keeps the slot alive.
DesktopHost::~DesktopHost() {
  *self_ = nullptr;
  // Another host may have become current since; that one must not be disconnected.
  if (Current() == this) SetCurrent(nullptr);
  // The host can outlive the runtime, and without a runtime there is nothing to destroy the canvas
  // in.
  if (engine::Runtime::CurrentOrNull())
    if (GameObject* c = canvas_.get()) engine::Destroy(c);
}

void DesktopHost::Call(const std::string& method, const std::string& text) {
  // Unknown names throw before anything else sees the call, so a misspelt method fails loudly
  // instead of ending in the log branch.
  if (!KnowsMethod(method)) throw engine::HostCallError(method, "the desktop host has no such method");
  // The branches below compare the name without its test prefix, so "TestADShowVideo" starts a
  // video just as "ADShowVideo" does. The house ads and the log lines still get the name as it was
  // called.
  const std::string base = method.rfind("Test", 0) == 0 ? method.substr(4) : method;
  // When the house ads report the call as handled, no branch below runs for it, not even the log
  // line.
  if (houseAds_ && houseAds_->OnCall(method, text)) return;

  if (base == "ADShowVideo") {
    StartVideo(text);
  } else if (base == "ADShowAlert" || base == "ADShowTost") {
    ShowToast(text);
  } else if (base == "ADShowQuit") {
    ShowQuitDialog();
  } else if (base == "YinSiZhengCe") {
    ShowPrivacyWindow();
  } else if (base == "YinSiZhengCeVal") {
    SendToGame("callYSVal", PrivacyText());
  } else if (base == "onChannelInfo") {
    SendToGame("callChannel", config_.ToChannelJson().dump());
  } else if (base == "onAbPath") {
    nlohmann::json paths = ListBundles(BundlesFolder());
    Log("bundles: " + paths.dump());
    SendToGame("callAbPath", paths.dump());
  } else if (base == "onReqOperate") {
    Log(method + " \"" + text + "\"");
    offers_.Announce(text);
  } else if (base == "onReady") {
    ready_ = true;
    Log("the game is ready");
    // The game shows its consent screen unless the player agreed before (it keeps that answer itself).
    if (settings_.askConsent) SendToGame("callSHowPP", "show");
  } else {
    // Known names without a screen or reply of their own end here; the game gets no answer to
    // them.
    Log(method + " \"" + text + "\"");
  }
}

// Use this instead of canvas_ whenever a screen is to be made: it builds the canvas on first use,
// and again if the earlier one has gone. Building it also registers the host with the back key, so
// before the first screen there is no such link from here.
GameObject& DesktopHost::Canvas() {
  if (GameObject* c = canvas_.get()) return *c;
  GameObject* c = GameObject::Create("HostCanvas", true);
  c->layer(5);
  auto* canvas = c->AddComponent<engine::ui::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = c->AddComponent<engine::ui::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  engine::DontDestroyOnLoad(c);
  canvas_ = c;
  // The back key reaches the host's screens before the game's (they are drawn over it).
  engine::Runtime::Current().System<HostBackKey>().host = self_;
  return *c;
}

// Closes one screen per call and returns true, or returns false when none is open. Toasts do not
// count. With the quit dialog at place 1 and the privacy window at place 3, the first call closes
// the privacy window and the next one the dialog.
bool DesktopHost::CloseTopmost() {
  // The screen made last lies on top: the highest place among the canvas's children.
  enum class Screen { None, Video, Quit, Privacy };
  Screen top = Screen::None;
  int best = -1;
  auto consider = [&](GameObject* root, Screen which) {
    // A screen already marked for destruction may still sit among the children; counting it would
    // spend a key press on something that is closing anyway.
    if (!root || root->destroyRequested() || !root->activeInHierarchy()) return;
    // best starts at -1 so that a screen at place 0 can win too.
    if (int place = root->transform().GetSiblingIndex(); place > best) best = place, top = which;
  };
  if (VideoOverlay* v = video_.get()) consider(&v->gameObject(), Screen::Video);
  consider(quitDialog_.get(), Screen::Quit);
  consider(privacyWindow_.get(), Screen::Privacy);
  switch (top) {
    case Screen::Video: CloseVideo(); break;
    // Backing out of the dialog means staying in the game, the same as pressing Cancel.
    case Screen::Quit: AnswerQuit(false); break;
    case Screen::Privacy: ClosePrivacy(); break;
    case Screen::None: return false;
  }
  return true;
}

// ---- Rewarded video ----------------------------------------------------------------------------------------------

void DesktopHost::StartVideo(const std::string& rewardType) {
  // The two automatic modes answer within this call and create neither overlay nor canvas;
  // Interactive alone goes on to show something.
  switch (settings_.video) {
    case VideoMode::Success:
      Log("video \"" + rewardType + "\" watched (automatic)");
      SendToGame("callMsg", "ok");
      return;
    case VideoMode::Fail:
      Log("video \"" + rewardType + "\" refused (automatic)");
      SendToGame("callFail", "video refused");
      return;
    case VideoMode::Interactive:
      break;
  }
  // A new request replaces the one on screen without answering it: the game's own slot was overwritten too, so
  // an answer now would land on the new request.
  if (VideoOverlay* old = video_.get()) engine::Destroy(&old->gameObject());
  VideoOverlay* v = VideoOverlay::Create(Canvas().transform(), rewardType, settings_.videoSeconds);
  video_ = v;
  // The overlay's callbacks can outlive the host, so they carry the weak handle rather than this.
  std::weak_ptr<DesktopHost*> weak = self_;
  Ref<VideoOverlay> ref(v);
  // Shared ending for both outcomes: take the overlay down, free the slot, then answer the game.
  // The slot is freed before the answer, so a new video requested in response does not find the
  // old one in it.
  auto finish = [weak, ref](bool watched) {
    auto self = weak.lock();
    if (!self || !*self) return;
    DesktopHost& host = **self;
    if (VideoOverlay* shown = ref.get()) engine::Destroy(&shown->gameObject());
    // A newer request may own the slot by now; it is cleared only if it still holds this overlay.
    if (host.video_ == ref) host.video_.reset();
    if (watched) {
      Log("video watched to the end");
      SendToGame("callMsg", "ok");
    } else {
      Log("video closed early");
      SendToGame("callFail", "closed before the end");
    }
  };
  v->onFinished = [finish] { finish(true); };
  v->onClosed = [finish] { finish(false); };
}

bool DesktopHost::videoPlaying() const { return static_cast<bool>(video_); }

float DesktopHost::videoSecondsLeft() const { return video_ ? video_->remaining : 0.0f; }

// Asks the overlay to close and sends nothing itself; answers to the game come from the callbacks
// set in StartVideo.
void DesktopHost::CloseVideo() {
  if (VideoOverlay* v = video_.get()) v->Close();
}

// ---- Toasts ---------------------------------------------------------------------------------------------------------

void DesktopHost::ShowToast(const std::string& text) {
  Log("alert \"" + text + "\"");
  // Appended at the back: LayoutToasts relies on the list running from oldest to newest.
  toasts_.push_back(Toast::Create(Canvas().transform(), text));
  LayoutToasts();
}

void DesktopHost::LayoutToasts() {
  // Toasts that have gone are removed first, so that they do not count towards the limit and the
  // loops below can dereference each entry.
  std::erase_if(toasts_, [](const Ref<Toast>& t) { return !t || t->gameObject().destroyRequested(); });
  // Newest at the bottom, older ones stacked above it; at most four stay on screen.
  while (toasts_.size() > 4) {
    // The front entry is the oldest. It is erased here as well as destroyed, since the loop ends
    // on the size of the list.
    engine::Destroy(&toasts_.front()->gameObject());
    toasts_.erase(toasts_.begin());
  }
  // Walks from the newest backwards, 88 units apart: three toasts land at 120, 208 and 296, and a
  // fourth at 384.
  float y = 120;
  for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
    (*it)->gameObject().rectTransform()->anchoredPosition = {0, y};
    y += 88;
  }
}

// Texts from oldest to newest. The list is tidied only when a toast is added, so entries that have
// ended since are skipped here.
std::vector<std::string> DesktopHost::toasts() const {
  std::vector<std::string> out;
  for (const auto& t : toasts_)
    if (t && !t->gameObject().destroyRequested()) out.push_back(t->text());
  return out;
}

// ---- Quit dialog ----------------------------------------------------------------------------------------------------

void DesktopHost::ShowQuitDialog() {
  // A repeated request keeps the open dialog rather than stacking a second one over it.
  if (quitDialog_) return;
  GameObject* root = Fill(&Canvas().transform(), "HostQuitDialog");
  Plate(*root, Color{0, 0, 0, 0.55f});
  GameObject* card = Centered(&root->transform(), "Card", {0, 0}, {600, 340});
  Card(*card, Color::FromHex("#ffffff"), 32);
  GameObject* title = Node(&card->transform(), "Title", {0, 1}, {1, 1}, {0, -64}, {-60, 60});
  Label(*title, Pick("退出游戏", "Quit the game?"), 38, Color::FromHex("#2b2f3a"), true);
  GameObject* message = Node(&card->transform(), "Message", {0, 0.5f}, {1, 0.5f}, {0, 10}, {-80, 80});
  Label(*message, Pick("确定要退出游戏吗？进度已自动保存。", "Are you sure you want to quit? Your progress is saved."),
        24, Color::FromHex("#5b6272"));

  std::weak_ptr<DesktopHost*> weak = self_;
  auto answer = [weak](bool quit) {
    auto self = weak.lock();
    if (self && *self) (*self)->AnswerQuit(quit);
  };
  TextButton(&card->transform(), "No", Pick("取消", "Cancel"), {-130, -110}, {220, 76},
             Color::FromHex("#8a93a6"), [answer] { answer(false); });
  TextButton(&card->transform(), "Yes", Pick("退出", "Quit"), {130, -110}, {220, 76}, Color::FromHex("#e5484d"),
             [answer] { answer(true); });
  quitDialog_ = root;
  Log("quit dialog shown");
}

bool DesktopHost::quitDialogOpen() const { return static_cast<bool>(quitDialog_); }

// Both buttons and the back key end here. The reference is reset at once, so quitDialogOpen turns
// false without waiting for the object to go; with no dialog open, the answer still takes effect.
void DesktopHost::AnswerQuit(bool quit) {
  if (GameObject* d = quitDialog_.get()) engine::Destroy(d);
  quitDialog_.reset();
  if (quit) {
    Log("the player quits");
    engine::Application::Quit();
  } else {
    Log("quit cancelled");
  }
}

// ---- Privacy policy -------------------------------------------------------------------------------------------------

std::string DesktopHost::PrivacyText() {
  // One source for two uses: the game receives this text through callYSVal, and the host's own
  // window shows it. An edit must be made in both languages.
  return Pick(
      "Vaulter 隐私政策\n\n"
      "1. 本游戏只在你的电脑上保存游戏进度、金币、体力和设置，保存在你的数据文件夹中，不会上传到任何服务器。\n"
      "2. 本游戏不收集你的姓名、联系方式、位置或设备标识，也不与第三方共享任何信息。\n"
      "3. 奖励视频和广告位由桌面版宿主在本机模拟，不会连接广告网络；广告卡片只推荐本游戏的关卡、赛车和玩法，"
      "图片来自本机的游戏文件。\n"
      "4. 奖励关卡包只从你电脑上的数据文件夹读取。\n"
      "5. 删除数据文件夹即可清除全部游戏数据。\n"
      "6. 如有疑问，请通过设置中的客服邮箱联系我们。",
      "Vaulter privacy policy\n\n"
      "1. The game keeps your progress, coins, stamina and settings only on this computer, in your data folder. "
      "Nothing is uploaded to any server.\n"
      "2. The game does not collect your name, contact details, location or device identifiers, and shares nothing "
      "with third parties.\n"
      "3. Reward videos and advertisement slots are simulated on this computer by the desktop host; no advertising "
      "network is contacted; the advert cards only recommend this game's own levels, cars and features, with pictures "
      "from the game's files on this computer.\n"
      "4. Bonus level packs are read only from the data folder on this computer.\n"
      "5. Deleting the data folder removes all game data.\n"
      "6. Questions? Write to the support e-mail shown in the settings.");
}

void DesktopHost::ShowPrivacyWindow() {
  if (privacyWindow_) return;
  GameObject* root = Fill(&Canvas().transform(), "HostPrivacyWindow");
  Plate(*root, Color{0, 0, 0, 0.55f});
  GameObject* card = Centered(&root->transform(), "Card", {0, 0}, {980, 620});
  Card(*card, Color::FromHex("#ffffff"), 32);
  GameObject* header = Node(&card->transform(), "Header", {0, 1}, {1, 1}, {0, -44}, {0, 88});
  Card(*header, Color::FromHex("#3a7bd5"), 32, false)->raycastTarget = false;
  GameObject* title = Fill(&header->transform(), "Title");
  Label(*title, Pick("隐私政策", "Privacy Policy"), 36, Color::white(), true);

  // Stretched to the card, so the size is the card's plus these deltas: 980 - 80 = 900 wide and
  // 620 - 232 = 388 high. The 388 returns below as the least content height; change both together.
  GameObject* viewport = Node(&card->transform(), "Viewport", {0, 0}, {1, 1}, {0, -4}, {-80, -232});
  Plate(*viewport, Color{1, 1, 1, 0.01f});
  viewport->AddComponent<engine::ui::RectMask2D>();
  // The height of 900 is provisional. At the end it becomes the text's height plus 24, but at
  // least 388: a text 1000 high gives 1024 and leaves 636 to scroll, while one 300 high gives 388
  // and nothing to scroll.
  GameObject* content = Node(&viewport->transform(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 900});
  // With the pivot on the top edge, the later resize extends the content downwards and the first
  // line stays in place.
  content->rectTransform()->pivot = {0.5f, 1};
  auto* text = Label(*content, PrivacyText(), 24, Color::FromHex("#3b4150"), false, engine::ui::TextAnchor::UpperLeft);
  // Has to be set before the text is measured below, because the spacing is part of the height.
  text->lineSpacing = 1.25f;
  auto* scroll = viewport->AddComponent<engine::ui::ScrollRect>();
  scroll->content = content->rectTransform();
  scroll->viewport = viewport->rectTransform();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = engine::ui::MovementType::Clamped;

  std::weak_ptr<DesktopHost*> weak = self_;
  TextButton(&card->transform(), "Close", Pick("我知道了", "Got it"), {0, -250}, {260, 76},
             Color::FromHex("#27ae60"), [weak] {
               auto self = weak.lock();
               if (self && *self) (*self)->ClosePrivacy();
             });
  // Size the content to the text so the scroll stops at its end (the card has a fixed width, so the text's
  // wrapped height is known now).
  content->rectTransform()->sizeDelta = {0, std::max(388.0f, text->preferredHeight() + 24.0f)};
  privacyWindow_ = root;
  Log("privacy policy shown");
}

bool DesktopHost::privacyWindowOpen() const { return static_cast<bool>(privacyWindow_); }

// Does nothing when no window is open. Resetting the reference lets ShowPrivacyWindow build a new
// window straight away.
void DesktopHost::ClosePrivacy() {
  if (GameObject* w = privacyWindow_.get()) engine::Destroy(w);
  privacyWindow_.reset();
}

}  // namespace hostapp
