// Vaulter — a native advertisement as the host hands it over ("callNaviteData", "callIconNaviteData").
//
// The host sends one JSON object whose keys are the field names below; nested records are objects, lists arrays.
// An absent key keeps the field's default (0, false, empty). A key with a value of the wrong JSON type makes the
// whole record unreadable: ReadNativeAdData says which key and what it held, and the views then show nothing.
//
//   { "code": 200,
//     "adList": [ { "adId": "a1", "title": "...", "source": "...", "clickBtnTxt": "...", "creativeType": 3,
//                   "imgUrlList": ["http://.../card.png"], "icon": "http://.../icon.png" } ],
//     "config": { "closeBtnWidth": 48, "closeBtnHeight": 48, "closePosX": 8, "closePosY": 8, "isTest": false,
//                 "closeBgBtn": false, "isTextBtn": true },
//     "icon": { "type": 1, "horizontal": "right", "vertical": "top", "horizontal_num": 20, "vertical_num": 10 } }
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace game {

/// One advertisement; the views use only the first of a record's list.
struct MirvelNaviteAdItem {
  std::string adId;
  std::string title;
  std::string desc;
  std::string source;
  /// Picture of the mini icon.
  std::string icon;
  std::vector<std::string> imgUrlList;
  std::vector<std::string> videoUrlList;
  std::vector<std::string> videoRatio;
  std::string logoUrl;
  std::string clickBtnTxt;
  /// Layout kind: big image 2-4/102-104, video 6/9/106/109, small image 7/107, three images 8/108, else text only.
  int creativeType = 0;
  int interactionType = 0;
};

/// The close button and what counts as a press on the advertisement.
struct MirvelADConfig {
  bool closeBgBtn = false;
  bool isTest = false;
  bool isTextBtn = false;
  int closeBtnWidth = 0;
  int closeBtnHeight = 0;
  /// Placed at (closePosX, -closePosY): y counts downwards.
  int closePosX = 0;
  int closePosY = 0;
};

/// Where the icon card sits on the screen.
struct MirvelIconAd {
  /// 2: mini icon; anything else: icon card.
  int type = 0;
  std::string horizontal;  // "left", "right", anything else: centre
  std::string vertical;    // "top", "bottom", anything else: middle
  int horizontal_num = 0;
  int vertical_num = 0;
};

struct MirvelNaviteAdData {
  std::vector<MirvelNaviteAdItem> adList;
  /// 200 shows the advertisement; anything else shows nothing.
  int code = 0;
  MirvelADConfig config;
  MirvelIconAd icon;
};

/// Reads the record from the host's JSON. nullopt with `error` naming the key ("adList[0].creativeType: expected a
/// whole number, got \"3\"") when a value has the wrong type or the text is not an object.
std::optional<MirvelNaviteAdData> ReadNativeAdData(const engine::Json& j, std::string* error);

}  // namespace game
