/*
 * Fills advert views with downloaded pictures and passes the player's presses to the host.
 * ReportShown stores the adId that later reports carry; until then clicks and downloads go
 * unreported. ShowPictures picks the slots by layout and starts the downloads, which finish later
 * and in no fixed order. FetchPicture therefore gives each request a ticket, and the table behind
 * Latest() decides whether a finished download may still set its slot.
 */
#include "game/host/native_ad_view.h"

#include <unordered_map>

#include "engine/bridge/host_activity.h"
#include "engine/core/callable.h"
#include "engine/net/web_pictures.h"
#include "engine/ui/canvas.h"
#include "game/host/client_ide_system.h"

namespace game {

REFLECT(NativeAdView, AdTextGroupBtn, AdCloseIconBtn, adId);
REFLECT_METHODS(NativeAdView, clickNativeBtn, onNativeDownload, onNativeClose, clickNativeCloseBg, clickNativeTextGroup,
                onCallNativeClose, Func);

void NativeAdView::Awake() {
  RegisterMessage("clickNativeBtn", [this](const std::string&) { clickNativeBtn(); });
  RegisterMessage("onNativeDownload", [this](const std::string&) { onNativeDownload(); });
  RegisterMessage("onNativeClose", [this](const std::string&) { onNativeClose(); });
  RegisterMessage("clickNativeCloseBg", [this](const std::string&) { clickNativeCloseBg(); });
  RegisterMessage("clickNativeTextGroup", [this](const std::string&) { clickNativeTextGroup(); });
}

void NativeAdView::clickNativeBtn() {
  if (!adId.empty()) native_ad::Report(reportPrefix + "reportAdClick", adId);
}

void NativeAdView::onNativeDownload() {
  if (!adId.empty()) native_ad::Report(reportPrefix + "startDownload", adId);
}

// Unlike a click, closing is reported even when adId is empty.
void NativeAdView::onNativeClose() {
  onCallNativeClose();
  native_ad::Report(reportPrefix + "reportAdclose", adId);
}

void NativeAdView::clickNativeCloseBg() {
  if (AdCloseIconBtn) clickNativeBtn();
}

void NativeAdView::clickNativeTextGroup() {
  if (AdTextGroupBtn) clickNativeBtn();
}

void NativeAdView::Func() {
  engine::Debug::Log(gameObject().name() + ": the desktop game has no video player; the still stays");
}

void NativeAdView::ReportShown(const std::string& id) {
  adId = id;
  native_ad::Report(reportPrefix + "reportAdShow", adId);
}

}  // namespace game

namespace game::native_ad {

// False means the layout needs a picture address and has none, and nothing was switched on. With
// an empty imgUrlList, type 3 returns false, while type 7 still shows its small layout and returns
// true, because FetchPicture skips an empty address. Objects of other layouts are not hidden here.
bool ShowPictures(const PictureSlots& s, const MirvelNaviteAdItem& a) {
  const std::string first = FirstAddress(a);
  auto show = [](engine::GameObject* g) {
    if (g) g->SetActive(true);
  };
  switch (LayoutOf(a.creativeType)) {
    case Layout::BigImage:
      if (first.empty()) return false;
      FetchPicture(s.bigImage, first);
      show(s.big);
      return true;
    case Layout::Video:
      if (first.empty()) return false;
      FetchPicture(s.videoImage, first);
      show(s.video);
      return true;
    case Layout::SmallImage:
      FetchPicture(s.smallImage, first);
      show(s.small);
      return true;
    case Layout::ThreeImages:
      if (a.imgUrlList.empty()) return false;
      // Runs to the shorter of the two lists: five addresses and three slots fetch three pictures.
      // With firstOfThreeOnly just slot 0 is filled.
      for (size_t i = 0; i < a.imgUrlList.size() && i < s.threeImages.size(); ++i) {
        FetchPicture(s.threeImages[i], a.imgUrlList[i]);
        if (s.firstOfThreeOnly) break;
      }
      FetchPicture(s.threeBackdrop, first);
      show(s.three);
      return true;
    case Layout::TextOnly:
      return true;
  }
  return true;
}

Layout LayoutOf(int creativeType) {
  switch (creativeType) {
    case 2: case 3: case 4: case 102: case 103: case 104: return Layout::BigImage;
    case 6: case 9: case 106: case 109: return Layout::Video;
    case 7: case 107: return Layout::SmallImage;
    case 8: case 108: return Layout::ThreeImages;
    default: return Layout::TextOnly;
  }
}

std::string FirstAddress(const MirvelNaviteAdItem& a) { return a.imgUrlList.empty() ? std::string() : a.imgUrlList[0]; }

void PlaceCloseButton(engine::GameObject* button, const MirvelADConfig& c) {
  if (!button) return;
  if (engine::RectTransform* rt = button->rectTransform()) {
    rt->sizeDelta = {static_cast<float>(c.closeBtnWidth), static_cast<float>(c.closeBtnHeight)};
    rt->anchoredPosition = {static_cast<float>(c.closePosX), static_cast<float>(-c.closePosY)};
  }
  // The colour stays the same and only its opacity depends on isTest: 120 / 255, about 0.47, in a
  // test and 0 otherwise.
  if (auto* img = button->GetComponent<engine::ui::Image>())
    img->color = engine::Color{0, 1, 34 / 255.0f, c.isTest ? 120 / 255.0f : 0.0f};
}

namespace {
// The newest download asked of each slot that waits for one, by the slot's instance id: an older one that finishes
// later is dropped. A slot leaves the table when that download is in or the slot is cleared, so only waiting slots
// are held (views come and go with every scene).
std::unordered_map<uint64_t, uint64_t>& Latest() {
  static std::unordered_map<uint64_t, uint64_t> latest;
  return latest;
}
// One counter serves every slot, so no two requests share a ticket.
uint64_t g_lastTicket = 0;
// Index in the upper 32 bits, generation in the lower: index 5 with generation 2 gives 5 * 2^32 +
// 2. An index used again under a new generation thus gets a different key.
uint64_t Key(engine::ui::Image* slot) { return static_cast<uint64_t>(slot->instanceId().index) << 32 | slot->instanceId().generation; }
}  // namespace

void ClearPicture(engine::ui::Image* slot) {
  if (!slot) return;
  slot->sprite = nullptr;
  // Withdraws the ticket too; otherwise a download still under way would put its picture back into
  // the cleared slot.
  Latest().erase(Key(slot));
}

// Counts waiting slots, not downloads: two requests for one slot count once.
size_t PicturesAwaited() { return Latest().size(); }

void FetchPicture(engine::ui::Image* slot, const std::string& url) {
  // An empty address changes nothing: the slot keeps its sprite, and an earlier download for it
  // stays valid.
  if (!slot || url.empty()) return;
  const uint64_t key = Key(slot);
  const uint64_t ticket = ++g_lastTicket;
  // Recorded before Fetch is called, so the ticket is in place however soon the answer comes. If a
  // slot asks for A with ticket 7 and then B with ticket 8, A's answer finds 8 and is dropped,
  // while B's matches.
  Latest()[key] = ticket;
  engine::Ref<engine::ui::Image> ref(slot);
  engine::Runtime::Current().System<engine::WebPictures>().Fetch(url, [ref, key, ticket](engine::WebPictures::Result r) {
    auto it = Latest().find(key);
    if (it == Latest().end() || it->second != ticket) return;
    // Erased before the image and the result are checked, so a destroyed slot or a failed download
    // leaves no entry behind. After a failure the slot keeps the sprite it had.
    Latest().erase(it);
    engine::ui::Image* img = ref.get();
    if (img && r.sprite) img->sprite = r.sprite;
  });
}

void FitCanvasToScreen(engine::GameObject& canvasObject) {
  auto* scaler = canvasObject.GetComponent<engine::ui::CanvasScaler>();
  if (!scaler) return;
  engine::Vector2 screen = engine::Input::screenSize();
  // A wide screen is scaled by its height and a tall one by its width: 1280 x 720 gives 720 / 576
  // = 1.25. A square screen takes the portrait branch.
  if (screen.x > screen.y) {
    scaler->referenceResolution = {1024, 576};
    scaler->matchWidthOrHeight = 1;
  } else {
    scaler->referenceResolution = {576, 1024};
    scaler->matchWidthOrHeight = 0;
  }
}

// A failed report costs only a log line, so the handlers above can call this without catching
// anything.
void Report(const std::string& name, const std::string& adId) {
  try {
    ClientIdeSystem::IS_VESTA_CLIENT(name, adId, nullptr);
  } catch (const engine::HostCallError& e) {
    engine::Debug::LogError(std::string("native advert: ") + e.what());
  }
}

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get()) o->SetActive(on);
}

}  // namespace game::native_ad
