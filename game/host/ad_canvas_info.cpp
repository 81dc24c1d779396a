/*
 * Fills, shows and hides the native advertisement card on the host's orders. Awake makes this card
 * the live one and stores two callbacks in the ClientIdeMessage targets; they find the card
 * through Live() at call time. showNativeAD empties the card, writes texts and pictures, and only
 * then activates NativeAd and reports the showing, so a record that fails on the way is never
 * reported.
 */
#include "game/host/ad_canvas_info.h"

#include "engine/core/callable.h"
#include "game/host/client_ide_message.h"
#include "game/host/native_ad_view.h"

namespace game {

using engine::Debug::Log;
namespace ad = native_ad;

REFLECT_DERIVED(ADCanvasInfo, NativeAdView, NativeAd, AdImageGroup, AdSmallGroup, AdThreeGroup, AdVideoGroup,
                AdTextGroup, AdImage, AdSmallImage, AdThreeImages, Advideo, AdCloseBtn, AdCloseIcon, AdBtn, AdBtnText,
                AdSourceText, AdTitle);

void ADCanvasInfo::Awake() {
  NativeAdView::Awake();

  // The receiver forwards the host's card commands to the card created last (the one of the current scene).
  Live() = this;
  auto& targets = ClientIdeMessage::Targets();
  // Returning false means that no card is live. A record that cannot be read is logged but still
  // answers true, because a card was there to take it.
  targets.showNativeAD = [](const engine::Json& j) {
    ADCanvasInfo* card = Live().get();
    if (!card) return false;
    std::string error;
    if (auto record = ReadNativeAdData(j, &error)) {
      card->showNativeAD(*record);
    } else {
      engine::Debug::LogError("ADCanvasInfo: the advertisement cannot be read (" + error + "); nothing shown");
      Log("原生加载失败");
    }
    return true;
  };
  targets.closeNative = [] {
    ADCanvasInfo* card = Live().get();
    if (card) card->onCallNativeClose();
    return card != nullptr;
  };
  ad::SetActive(NativeAd, false);
}

void ADCanvasInfo::Start() { ad::FitCanvasToScreen(gameObject()); }

engine::Ref<ADCanvasInfo>& ADCanvasInfo::Live() {
  static engine::Ref<ADCanvasInfo> live;
  return live;
}

// Looks at the card's own active flag, so an inactive parent does not make this false.
bool ADCanvasInfo::shown() const { return NativeAd && NativeAd->activeSelf(); }

void ADCanvasInfo::infoNative() {
  for (auto* g : {&AdImageGroup, &AdSmallGroup, &AdThreeGroup, &AdVideoGroup}) ad::SetActive(*g, false);
  AdTextGroupBtn = false;
  AdCloseIconBtn = false;
  for (auto* t : {&AdSourceText, &AdTitle, &AdBtnText})
    if (engine::ui::Text* text = t->get()) text->text.clear();
  ad::ClearPicture(AdImage.get());
  ad::ClearPicture(AdSmallImage.get());
  ad::ClearPicture(Advideo.get());
  for (auto& img : AdThreeImages) ad::ClearPicture(img.get());
  // The three-picture group may carry an image of its own, which showNativeAD hands over as the
  // backdrop, so it has to be emptied along with the others.
  if (AdThreeGroup) ad::ClearPicture(AdThreeGroup->GetComponent<engine::ui::Image>());
}

void ADCanvasInfo::showNativeAD(const MirvelNaviteAdData& adInfo) {
  infoNative();
  // infoNative does not hide NativeAd, so a card already on screen stays active but emptied when
  // the new record is refused.
  if (adInfo.code != 200 || adInfo.adList.empty()) return;
  const MirvelNaviteAdItem& a = adInfo.adList[0];
  const MirvelADConfig& c = adInfo.config;
  if (AdSourceText) AdSourceText->text = a.source;
  if (AdBtnText) AdBtnText->text = a.clickBtnTxt;
  if (AdTitle) AdTitle->text = a.title;
  ad::PlaceCloseButton(AdCloseBtn ? &AdCloseBtn->gameObject() : nullptr, c);
  AdTextGroupBtn = c.isTextBtn;
  AdCloseIconBtn = c.closeBgBtn;

  ad::PictureSlots slots;
  slots.big = AdImageGroup.get();
  slots.small = AdSmallGroup.get();
  slots.three = AdThreeGroup.get();
  slots.video = AdVideoGroup.get();
  slots.bigImage = AdImage.get();
  slots.smallImage = AdSmallImage.get();
  slots.videoImage = Advideo.get();
  for (auto& img : AdThreeImages) slots.threeImages.push_back(img.get());
  // The backdrop is the image on the group object itself, not one of the three pictures inside it.
  if (slots.three) slots.threeBackdrop = slots.three->GetComponent<engine::ui::Image>();
  // False leaves the card's active state alone and skips the report.
  if (!ad::ShowPictures(slots, a)) return;
  ad::SetActive(NativeAd, true);
  ReportShown(a.adId);
}

void ADCanvasInfo::onCallNativeClose() {
  ad::SetActive(NativeAd, false);
  infoNative();
}


}  // namespace game
