/*
 * Fills, places, shows and hides the icon advertisement on the host's orders. Awake stores
 * callbacks in the ClientIdeMessage targets, and each looks the view up through Live() when it
 * runs, so the view that woke last answers. A record goes through showNativeAD, which empties the
 * view, fills one of the two forms, then switches on the layer around them and reports the
 * advertisement as shown. Both the form and the layer must be active for anything to appear.
 */
#include "game/host/ad_canvas_icon_info.h"

#include "engine/core/callable.h"
#include "game/host/client_ide_message.h"
#include "game/host/native_ad_view.h"

namespace game {

using engine::Debug::Log;
namespace ad = native_ad;

REFLECT_DERIVED(ADCanvasIconInfo, NativeAdView, Icon_NativeGroup, Icon_NativeAd, Icon_AdImageGroup, Icon_AdSmallGroup,
                Icon_AdThreeGroup, Icon_AdVideoGroup, Icon_AdTextGroup, Icon_AdImage, Icon_AdSmallImage,
                Icon_AdThreeImages, Icon_Advideo, Icon_AdCloseBtn, Icon_AdCloseIcon, Icon_AdBtn, Icon_AdSourceText,
                Icon_AdTitle, Icon_miniAD, Icon_miniAdImage, Icon_miniAdCloseBtn, Icon_miniAdCloseIcon);
REFLECT_METHODS(ADCanvasIconInfo, setIconShow);

// The reference is created on first use and returned by reference, so Awake can put itself in it
// and the callbacks can read it.
engine::Ref<ADCanvasIconInfo>& ADCanvasIconInfo::Live() {
  static engine::Ref<ADCanvasIconInfo> live;
  return live;
}

void ADCanvasIconInfo::Awake() {
  NativeAdView::Awake();

  Live() = this;
  auto& targets = ClientIdeMessage::Targets();
  // The callbacks capture nothing and ask Live() instead, so they never hold a pointer to a view
  // that is gone. They return false only when no view is live; an unreadable record is logged and
  // still counts as handled.
  targets.showIconNativeAD = [](const engine::Json& j) {
    ADCanvasIconInfo* view = Live().get();
    if (!view) return false;
    std::string error;
    if (auto record = ReadNativeAdData(j, &error)) {
      view->showNativeAD(*record);
    } else {
      engine::Debug::LogError("ADCanvasIconInfo: the advertisement cannot be read (" + error + "); nothing shown");
      Log("原生ICON加载失败");
    }
    return true;
  };
  targets.iconGroupActive = [](bool active) {
    ADCanvasIconInfo* view = Live().get();
    if (view) view->setIconShow(active);
    return view != nullptr;
  };
  targets.closeIconNative = [] {
    ADCanvasIconInfo* view = Live().get();
    if (view) view->onCallNativeClose();
    return view != nullptr;
  };
  ad::SetActive(Icon_NativeGroup, false);
}

void ADCanvasIconInfo::Start() { ad::FitCanvasToScreen(gameObject()); }

// Runs before each fill and after a close, so nothing of the previous advertisement shows through.
// Any reference may be unset, hence the null check on the texts.
void ADCanvasIconInfo::infoNative() {
  for (auto* g : {&Icon_AdImageGroup, &Icon_AdSmallGroup, &Icon_AdThreeGroup, &Icon_AdVideoGroup, &Icon_miniAD,
                  &Icon_NativeAd})
    ad::SetActive(*g, false);
  AdTextGroupBtn = false;
  AdCloseIconBtn = false;
  for (auto* t : {&Icon_AdSourceText, &Icon_AdTitle})
    if (engine::ui::Text* text = t->get()) text->text.clear();
  for (auto* img : {&Icon_AdImage, &Icon_AdSmallImage, &Icon_Advideo, &Icon_miniAdImage}) ad::ClearPicture(img->get());
  for (auto& img : Icon_AdThreeImages) ad::ClearPicture(img.get());
}

// `source` is measured from its centre, so half its size is added to the host's distance to keep
// that distance between the edges. A width of 200 placed "left" at 30 gives x = 100 + 30 = 130
// with the anchor at 0; "right" gives −130 with the anchor at 1. Any other word keeps the middle
// anchor and uses the number as a plain offset.
void ADCanvasIconInfo::positionAssay(engine::RectTransform& source, const MirvelIconAd& p) {
  const engine::Rect r = source.rect();
  const float hw = r.width / 2, hh = r.height / 2;
  float ax = 0.5f, ay = 0.5f;
  float x = static_cast<float>(p.horizontal_num), y = static_cast<float>(p.vertical_num);
  if (p.horizontal == "left") {
    ax = 0;
    x = hw + p.horizontal_num;
  } else if (p.horizontal == "right") {
    ax = 1;
    x = -(hw + p.horizontal_num);
  }
  if (p.vertical == "top") {
    ay = 1;
    y = -(hh + p.vertical_num);
  } else if (p.vertical == "bottom") {
    ay = 0;
    y = hh + p.vertical_num;
  }
  const engine::Vector2 screen = engine::Input::screenSize();
  // For an edge anchor this stops the far side at the opposite screen edge: on a screen 1000 wide,
  // a 200 wide form anchored left goes no further than x = 900.
  const float maxX = screen.x - hw, maxY = screen.y - hh;
  x = std::min(std::max(x, -maxX), maxX);
  y = std::min(std::max(y, -maxY), maxY);
  source.anchorMin = source.anchorMax = {ax, ay};
  source.anchoredPosition = {x, y};
}

void ADCanvasIconInfo::showNativeAD(const MirvelNaviteAdData& adInfo) {
  infoNative();
  // The view is already emptied here, so a refused or empty record leaves both forms hidden, while
  // the layer keeps its state.
  if (adInfo.code != 200 || adInfo.adList.empty()) return;
  const MirvelNaviteAdItem& a = adInfo.adList[0];
  const MirvelADConfig& c = adInfo.config;
  if (Icon_AdSourceText) Icon_AdSourceText->text = a.source;
  if (Icon_AdTitle) Icon_AdTitle->text = a.title;
  // Both forms are placed, though only one of them is switched on below.
  for (auto* form : {&Icon_NativeAd, &Icon_miniAD})
    if (engine::GameObject* g = form->get())
      if (engine::RectTransform* rt = g->rectTransform()) positionAssay(*rt, adInfo.icon);
  AdTextGroupBtn = c.isTextBtn;
  AdCloseIconBtn = c.closeBgBtn;

  const std::string first = ad::FirstAddress(a);
  if (adInfo.icon.type == 2) {
    ad::PlaceCloseButton(Icon_miniAdCloseBtn ? &Icon_miniAdCloseBtn->gameObject() : nullptr, c);
    // The mini icon prefers the advertisement's own icon and falls back to its first picture
    // address.
    ad::FetchPicture(Icon_miniAdImage.get(), a.icon.empty() ? first : a.icon);
    ad::SetActive(Icon_miniAD, true);
  } else {
    ad::PlaceCloseButton(Icon_AdCloseBtn ? &Icon_AdCloseBtn->gameObject() : nullptr, c);
    ad::PictureSlots slots;
    slots.big = Icon_AdImageGroup.get();
    slots.small = Icon_AdSmallGroup.get();
    slots.three = Icon_AdThreeGroup.get();
    slots.video = Icon_AdVideoGroup.get();
    slots.bigImage = Icon_AdImage.get();
    slots.smallImage = Icon_AdSmallImage.get();
    slots.videoImage = Icon_Advideo.get();
    for (auto& img : Icon_AdThreeImages) slots.threeImages.push_back(img.get());
    slots.firstOfThreeOnly = true;
    // Without pictures to show, the card stays hidden and no showing is reported.
    if (!ad::ShowPictures(slots, a)) return;
    ad::SetActive(Icon_NativeAd, true);
  }
  ad::SetActive(Icon_NativeGroup, true);
  ReportShown(a.adId);
}

// Touches only the layer, so the form and its contents survive hiding and come back when it is
// shown again.
void ADCanvasIconInfo::setIconShow(bool type) { ad::SetActive(Icon_NativeGroup, type); }

void ADCanvasIconInfo::onCallNativeClose() {
  ad::SetActive(Icon_NativeGroup, false);
  infoNative();
}


}  // namespace game
