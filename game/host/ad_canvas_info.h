// Vaulter — the native advertisement card the host fills ("callNaviteData") and hides ("hideNavite").
//
// The template UI/ADCanvasInfo is a canvas of its own above the panels, holding the card NativeAd with one group per
// layout kind (big image, small image, three images, video still), the text group with title and source, the action
// button, and the close button whose size and place the host decides. Every show, press, download and close is
// reported to the host with the advertisement's id. The card stays hidden until a record with code 200 arrives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/host/mirvel_navite_ad_data.h"
#include "game/host/native_ad_view.h"

namespace game {

class ADCanvasInfo : public NativeAdView {
 public:
  // ---- Scene references ----
  engine::Ref<engine::GameObject> NativeAd;
  engine::Ref<engine::GameObject> AdImageGroup;
  engine::Ref<engine::GameObject> AdSmallGroup;
  engine::Ref<engine::GameObject> AdThreeGroup;
  engine::Ref<engine::GameObject> AdVideoGroup;
  engine::Ref<engine::GameObject> AdTextGroup;
  engine::Ref<engine::ui::Image> AdImage;
  engine::Ref<engine::ui::Image> AdSmallImage;
  std::vector<engine::Ref<engine::ui::Image>> AdThreeImages;
  engine::Ref<engine::ui::Image> Advideo;
  /// The close hit area (sized by the host); AdCloseIcon is the plate around it (the "close background").
  engine::Ref<engine::ui::Button> AdCloseBtn;
  engine::Ref<engine::ui::Button> AdCloseIcon;
  engine::Ref<engine::ui::Button> AdBtn;
  engine::Ref<engine::ui::Text> AdBtnText;
  engine::Ref<engine::ui::Text> AdSourceText;
  engine::Ref<engine::ui::Text> AdTitle;

  ADCanvasInfo() { reportPrefix = ""; }
  void Awake() override;
  void Start() override;
  /// The card the host's commands go to (empty when none is live).
  static engine::Ref<ADCanvasInfo>& Live();

  // ---- From the host ----
  void showNativeAD(const MirvelNaviteAdData& adInfo);
  /// The host's hide: hides and empties the card without a report.
  void onCallNativeClose() override;

  /// Empties the card: groups hidden, texts empty, pictures removed (the card itself stays as it is).
  void infoNative();
  /// True while the card is on screen.
  bool shown() const;
};

}  // namespace game
