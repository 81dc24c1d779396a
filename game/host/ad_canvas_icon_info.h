// Vaulter — the icon-sized native advertisement the host fills ("callIconNaviteData"), shows or hides
// ("IconSetActive") and closes ("hideIconNavite").
//
// The template UI/ADCanvasIconInfo is a canvas holding the icon layer Icon_NativeGroup with two forms: the icon card
// Icon_NativeAd (picture groups, title, source, close) and the mini icon Icon_miniAD (one picture and a close). The
// host's `icon` record picks the form (type 2: mini icon) and where on the screen it sits (positionAssay).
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

class ADCanvasIconInfo : public NativeAdView {
 public:
  // ---- Scene references ----
  engine::Ref<engine::GameObject> Icon_NativeGroup;
  engine::Ref<engine::GameObject> Icon_NativeAd;
  engine::Ref<engine::GameObject> Icon_AdImageGroup;
  engine::Ref<engine::GameObject> Icon_AdSmallGroup;
  engine::Ref<engine::GameObject> Icon_AdThreeGroup;
  engine::Ref<engine::GameObject> Icon_AdVideoGroup;
  engine::Ref<engine::GameObject> Icon_AdTextGroup;
  engine::Ref<engine::ui::Image> Icon_AdImage;
  engine::Ref<engine::ui::Image> Icon_AdSmallImage;
  std::vector<engine::Ref<engine::ui::Image>> Icon_AdThreeImages;
  engine::Ref<engine::ui::Image> Icon_Advideo;
  engine::Ref<engine::ui::Button> Icon_AdCloseBtn;
  engine::Ref<engine::ui::Button> Icon_AdCloseIcon;
  engine::Ref<engine::ui::Button> Icon_AdBtn;
  engine::Ref<engine::ui::Text> Icon_AdSourceText;
  engine::Ref<engine::ui::Text> Icon_AdTitle;
  engine::Ref<engine::GameObject> Icon_miniAD;
  engine::Ref<engine::ui::Image> Icon_miniAdImage;
  engine::Ref<engine::ui::Button> Icon_miniAdCloseBtn;
  engine::Ref<engine::ui::Button> Icon_miniAdCloseIcon;

  ADCanvasIconInfo() { reportPrefix = "icon_"; }
  void Awake() override;
  void Start() override;
  /// The icon view the host's commands go to (empty when none is live).
  static engine::Ref<ADCanvasIconInfo>& Live();

  // ---- From the host ----
  void showNativeAD(const MirvelNaviteAdData& adInfo);
  void onCallNativeClose() override;
  /// Shows or hides the whole icon layer.
  void setIconShow(bool type);


  /// Empties the view: groups, the card and the mini icon hidden, texts empty, pictures removed (the layer itself
  /// stays as it is).
  void infoNative();

  /// Anchors `source` to a screen edge or the middle by the host's placement and keeps it within the screen.
  static void positionAssay(engine::RectTransform& source, const MirvelIconAd& adIcon);
};

}  // namespace game
