// Vaulter — what the card (ADCanvasInfo) and the icon view (ADCanvasIconInfo) of native advertisements share:
// the layout kinds, the close button's look, the picture slots and the canvas set-up.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "game/host/mirvel_navite_ad_data.h"

namespace game::native_ad {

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

/// Landscape screens get a 1024 x 576 reference that follows the height, portrait ones 576 x 1024 following the
/// width.
void FitCanvasToScreen(engine::GameObject& canvasObject);

/// Sends a report ("reportAdShow", "icon_reportAdClick", ...) with the advertisement's id. A host without the
/// method is logged; a report never stops the view.
void Report(const std::string& name, const std::string& adId);

void SetActive(const engine::Ref<engine::GameObject>& g, bool on);

}  // namespace game::native_ad
