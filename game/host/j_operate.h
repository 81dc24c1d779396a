// Vaulter — the operations the host may ask the game to open, by their exact names.
//
// The same texts are the reward types of the two lucky-bag videos.
#pragma once

namespace game {

struct JOperate {
  /// The lucky-bag rain (FDYPanel).
  static constexpr const char* LBR = "Lucky bag rain";
  /// The lucky bag (FDPanel).
  static constexpr const char* RP = "Random props";
};

}  // namespace game
