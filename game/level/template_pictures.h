// Vaulter — the pictures a panel template names, so a screen's pictures can be made ready before it opens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/prefab.h"

namespace game {

/// Resource paths of the pictures the template names (each once, in the order they appear): every string of the
/// file that is the path of a picture of the assets, whatever the field (images, buttons, lists of backgrounds).
std::vector<std::string> TemplatePictures(const engine::Prefab& prefab);

}  // namespace game
