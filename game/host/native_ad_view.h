// Vaulter — what the card (ADCanvasInfo) and the icon view (ADCanvasIconInfo) of native advertisements share:
// the presses and their reports (NativeAdView), the layout kinds, the close button's look, the picture slots and the
// canvas set-up (namespace native_ad).
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "game/host/mirvel_navite_ad_data.h"

namespace game {

/// The base of both views: the state the host's configuration sets and the presses, each reported to the host
/// with the shown advertisement's id under the view's report names ("reportAdClick", "icon_reportAdClick", ...).
class NativeAdView : public engine::Component {
 public:
  /// A press on the text group counts as a press on the advertisement (config.isTextBtn).
  bool AdTextGroupBtn = false;
  /// A press on the close background counts as a press on the advertisement (config.closeBgBtn).
  bool AdCloseIconBtn = false;
  /// Id of the advertisement shown last, for the reports.
  std::string adId;

  void Awake() override;

  /// The advertisement or its action button: reported when there is an id.
  void clickNativeBtn();
  /// The download button: reported when there is an id.
  void onNativeDownload();
  /// The close button: hides and empties the view, reported even without an id.
  void onNativeClose();
  void clickNativeCloseBg();
  void clickNativeTextGroup();
  /// Starts the video player of the video still; the desktop game has none, so it only logs.
  void Func();
  /// The host's hide: hides and empties the view without a report.
  virtual void onCallNativeClose() {}

 protected:
  /// "" for the card, "icon_" for the icon view.
  std::string reportPrefix;
  /// Sets the id and reports the show.
  void ReportShown(const std::string& id);
};

}  // namespace game

namespace game::native_ad {

/// The picture groups of one form and their slots; the three-image group may have its own backdrop picture.
struct PictureSlots {
  engine::GameObject* big = nullptr;
  engine::GameObject* small = nullptr;
  engine::GameObject* three = nullptr;
  engine::GameObject* video = nullptr;
  engine::ui::Image* bigImage = nullptr;
  engine::ui::Image* smallImage = nullptr;
  engine::ui::Image* videoImage = nullptr;
  std::vector<engine::ui::Image*> threeImages;
  engine::ui::Image* threeBackdrop = nullptr;
  /// The icon card fills only the first of its three slots, with the first address.
  bool firstOfThreeOnly = false;
};
/// Shows the group the advertisement's creativeType asks for and downloads its pictures. False when the layout
/// stops the show (an image or video kind without an address, three images without any): nothing is shown then.
bool ShowPictures(const PictureSlots& slots, const MirvelNaviteAdItem& a);

/// Which picture group a creativeType shows.
enum class Layout { BigImage, Video, SmallImage, ThreeImages, TextOnly };
Layout LayoutOf(int creativeType);

/// The advertisement's first picture address ("" when the list is empty).
std::string FirstAddress(const MirvelNaviteAdItem& a);

/// Sizes and places a close button by the host's configuration: (closeBtnWidth, closeBtnHeight) at
/// (closePosX, -closePosY); its picture is green, visible only in test mode so the hit area is otherwise unseen.
void PlaceCloseButton(engine::GameObject* button, const MirvelADConfig& c);

/// Empties a picture slot and forgets any download still on its way to it.
void ClearPicture(engine::ui::Image* slot);
/// Downloads `url` into the slot. Only the newest request of a slot lands: a picture of an advertisement that was
/// closed or replaced meanwhile is dropped. A failure leaves the slot empty (the download logs the address).
void FetchPicture(engine::ui::Image* slot, const std::string& url);
/// Slots still waiting for a download (tests: cleared and filled slots are not kept).
size_t PicturesAwaited();

/// Landscape screens get a 1024 x 576 reference that follows the height, portrait ones 576 x 1024 following the
/// width.
void FitCanvasToScreen(engine::GameObject& canvasObject);

/// Sends a report ("reportAdShow", "icon_reportAdClick", ...) with the advertisement's id. A host without the
/// method is logged; a report never stops the view.
void Report(const std::string& name, const std::string& adId);

void SetActive(const engine::Ref<engine::GameObject>& g, bool on);

}  // namespace game::native_ad
