// Vaulter — a text that shows its Chinese or English variant.
//
// Placed next to a Text in a template: { "type": "LanguageTextComponent", "ChineseText": "开始", "EnglishText":
// "Start" }. In either variant "*" and the two characters backslash-n break the line. Some Chinese captions come
// out of the translation table too short; the correction table turns the exact captions on the left into the
// proper ones (only whole-text matches: "不" becomes "取消", "不要" stays).
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/host/language.h"

namespace game {

class LanguageTextComponent : public engine::Component {
 public:
  /// The text shown; found on the same object when first needed.
  engine::Ref<engine::ui::Text> mText;
  std::string ChineseText;
  std::string EnglishText;
  /// Caption corrections: a ChineseText equal to TextArr[i] becomes TextArr2[i].
  std::vector<std::string> TextArr{"对", "不", "加载", "戏", "附件", "范围"};
  std::vector<std::string> TextArr2{"确定", "取消", "加载中", "开始", "配件", "开始射击"};

  void OnEnable() override;
  void ChangLanguage(Language language);

  /// `text` with every backslash-n pair and every "*" turned into a line break.
  static std::string BreakLines(std::string text);
};

}  // namespace game
