// Vaulter — the mission text of a level with a story camera, in both languages.
//
// Sits on the level's story camera object; while the intro runs, the HUD's mission panel (ReadyToGO) shows the
// title and description in the player's language.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace game {

class MissionDescription : public engine::Component {
 public:
  std::string titleZh, titleEn;
  std::string textZh, textEn;
};

}  // namespace game
