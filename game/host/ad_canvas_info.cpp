#include "game/host/ad_canvas_info.h"

#include "engine/core/callable.h"
#include "game/host/client_ide_message.h"
#include "game/host/native_ad_view.h"

namespace game {

using engine::Debug::Log;
namespace ad = native_ad;

REFLECT(ADCanvasInfo, NativeAd, AdImageGroup, AdSmallGroup, AdThreeGroup, AdVideoGroup, AdTextGroup, AdImage,
        AdSmallImage, AdThreeImages, Advideo, AdCloseBtn, AdCloseIcon, AdBtn, AdBtnText, AdSourceText, AdTitle,
        AdTextGroupBtn, AdCloseIconBtn, adId);
REFLECT_METHODS(ADCanvasInfo, clickNativeBtn, onNativeDownload, onNativeClose, clickNativeCloseBg, clickNativeTextGroup,
                onCallNativeClose, Func);

void ADCanvasInfo::Awake() {
  RegisterMessage("clickNativeBtn", [this](const std::string&) { clickNativeBtn(); });
  RegisterMessage("onNativeDownload", [this](const std::string&) { onNativeDownload(); });
  RegisterMessage("onNativeClose", [this](const std::string&) { onNativeClose(); });
  RegisterMessage("clickNativeCloseBg", [this](const std::string&) { clickNativeCloseBg(); });
  RegisterMessage("clickNativeTextGroup", [this](const std::string&) { clickNativeTextGroup(); });

  // The receiver forwards the host's card commands to the card created last (the one of the current scene).
  Live() = this;
  auto& targets = ClientIdeMessage::Targets();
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
  if (AdThreeGroup) ad::ClearPicture(AdThreeGroup->GetComponent<engine::ui::Image>());
}

void ADCanvasInfo::showNativeAD(const MirvelNaviteAdData& adInfo) {
  infoNative();
  if (adInfo.code != 200 || adInfo.adList.empty()) return;
  const MirvelNaviteAdItem& a = adInfo.adList[0];
  const MirvelADConfig& c = adInfo.config;
  if (AdSourceText) AdSourceText->text = a.source;
  if (AdBtnText) AdBtnText->text = a.clickBtnTxt;
  if (AdTitle) AdTitle->text = a.title;
  ad::PlaceCloseButton(AdCloseBtn ? &AdCloseBtn->gameObject() : nullptr, c);
  AdTextGroupBtn = c.isTextBtn;
  AdCloseIconBtn = c.closeBgBtn;

  const std::string first = ad::FirstAddress(a);
  switch (ad::LayoutOf(a.creativeType)) {
    case ad::Layout::BigImage:
      if (first.empty()) return;
      ad::FetchPicture(AdImage.get(), first);
      ad::SetActive(AdImageGroup, true);
      break;
    case ad::Layout::Video:
      if (first.empty()) return;
      ad::FetchPicture(Advideo.get(), first);
      ad::SetActive(AdVideoGroup, true);
      break;
    case ad::Layout::SmallImage:
      ad::FetchPicture(AdSmallImage.get(), first);
      ad::SetActive(AdSmallGroup, true);
      break;
    case ad::Layout::ThreeImages:
      if (a.imgUrlList.empty()) return;
      for (size_t i = 0; i < a.imgUrlList.size() && i < AdThreeImages.size(); ++i)
        ad::FetchPicture(AdThreeImages[i].get(), a.imgUrlList[i]);
      if (AdThreeGroup) ad::FetchPicture(AdThreeGroup->GetComponent<engine::ui::Image>(), first);
      ad::SetActive(AdThreeGroup, true);
      break;
    case ad::Layout::TextOnly:
      break;
  }
  ad::SetActive(NativeAd, true);
  adId = a.adId;
  ad::Report("reportAdShow", adId);
}

void ADCanvasInfo::onCallNativeClose() {
  ad::SetActive(NativeAd, false);
  infoNative();
}

void ADCanvasInfo::clickNativeBtn() {
  if (!adId.empty()) ad::Report("reportAdClick", adId);
}

void ADCanvasInfo::onNativeDownload() {
  if (!adId.empty()) ad::Report("startDownload", adId);
}

void ADCanvasInfo::onNativeClose() {
  onCallNativeClose();
  ad::Report("reportAdclose", adId);
}

void ADCanvasInfo::clickNativeCloseBg() {
  if (AdCloseIconBtn) clickNativeBtn();
}

void ADCanvasInfo::clickNativeTextGroup() {
  if (AdTextGroupBtn) clickNativeBtn();
}

void ADCanvasInfo::Func() { Log("ADCanvasInfo: the desktop game has no video player; the still stays"); }

}  // namespace game
