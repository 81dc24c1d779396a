#include "hostapp/house_ads.h"

#include "engine/bridge/host_activity.h"
#include "engine/core/core.h"
#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "hostapp/loopback_http_server.h"
#include "hostapp/overlay_ui.h"

namespace hostapp {

using nlohmann::json;
using overlay::Pick;

namespace {

void Log(const std::string& line) { engine::Debug::Log("host: " + line); }

struct HouseCard {
  const char* id;
  int creativeType;
  std::vector<const char*> pictures;  // resource paths under assets/
  const char* titleZh;
  const char* titleEn;
  const char* buttonZh;
  const char* buttonEn;
};

// The game's own levels, cars and features, one card each, in the order they take turns.
const std::vector<HouseCard>& Cards() {
  static const std::vector<HouseCard> cards = {
      {"house-storm-run", 3, {"UI/Sprites/backgrounds/loading_bg_1.png"}, "暴风赛道：雨中长坡与倾斜弯道",
       "Storm Run: a long downhill in the rain", "去挑战", "Race it"},
      {"house-car-shop", 7, {"UI/Sprites/cars/car_2.png"}, "肌肉车已到店，车库里试驾", "The muscle car is in the shop",
       "看看", "Take a look"},
      {"house-garage", 8, {"UI/Sprites/cars/car_1.png", "UI/Sprites/cars/car_3.png", "UI/Sprites/cars/car_5.png"},
       "五辆赛车，五种驾驶手感", "Five cars, five ways to fly", "选车", "Pick one"},
      {"house-sky-circuit", 3, {"UI/Sprites/backgrounds/loading_bg_2.png"}, "天空环道：霓虹夜色中的圈速赛",
       "Sky Circuit: laps under neon lights", "去比赛", "Race it"},
      {"house-lottery", 7, {"UI/Sprites/hub/lottery.png"}, "九宫格抽奖，每天都有好运", "The nine-grid lottery: luck every day",
       "去抽奖", "Try it"},
  };
  return cards;
}

bool IsPlacement(const std::string& method) { return method == "ADShowNative" || method == "TestADShowNative"; }

}  // namespace

HouseAds::HouseAds() = default;
HouseAds::~HouseAds() = default;

size_t HouseAds::cardCount() const { return Cards().size(); }

void HouseAds::EnsureServer() const {
  if (server_) return;
  // Only pictures of the game's interface are served, and only by a plain path inside the asset folder.
  server_ = std::make_unique<LoopbackHttpServer>([root = engine::Resources::AssetRoot()](const std::string& path) {
    LoopbackHttpServer::Reply notFound{404, "text/plain", "not found\n"};
    const std::string prefix = "/UI/Sprites/";
    if (path.rfind(prefix, 0) != 0 || path.size() < 5 || path.substr(path.size() - 4) != ".png" ||
        path.find("..") != std::string::npos || path.find("//") != std::string::npos)
      return notFound;
    auto bytes = engine::files::Read(root + path);
    if (!bytes) return notFound;
    return LoopbackHttpServer::Reply{200, "image/png", std::move(*bytes)};
  });
  if (!server_->running()) Log("the picture server did not start (" + server_->error() + "); adverts show no pictures");
  else Log("pictures served at " + server_->Url("/"));
}

std::string HouseAds::PictureUrl(const std::string& resource) const {
  EnsureServer();
  return server_->Url("/" + resource);
}

json HouseAds::CardRecord(size_t index) const {
  const HouseCard& c = Cards()[index % Cards().size()];
  json urls = json::array();
  for (const char* p : c.pictures) urls.push_back(PictureUrl(p));
  json item = {{"adId", c.id},
               {"title", Pick(c.titleZh, c.titleEn)},
               {"desc", ""},
               {"source", Pick("Vaulter 推荐", "Vaulter picks")},
               {"icon", PictureUrl("UI/Sprites/logo/app_icon.png")},
               {"imgUrlList", urls},
               {"clickBtnTxt", Pick(c.buttonZh, c.buttonEn)},
               {"creativeType", c.creativeType},
               {"interactionType", 1}};
  // The close hit area covers the visible close plate, so the X the player sees is the one that closes.
  json config = {{"closeBgBtn", false}, {"isTest", false},     {"isTextBtn", true},  {"closeBtnWidth", 64},
                 {"closeBtnHeight", 64}, {"closePosX", -30}, {"closePosY", 30}};
  return {{"code", 200}, {"adList", json::array({item})}, {"config", config}, {"icon", json::object()}};
}

json HouseAds::IconRecord(const std::string& placement) const {
  int horizontal = 0, vertical = 0;
  if (size_t sep = placement.find('_'); sep != std::string::npos) {
    horizontal = std::atoi(placement.substr(0, sep).c_str());
    vertical = std::atoi(placement.substr(sep + 1).c_str());
  }
  // The icon card (not the mini icon): a car of the shop, small image beside its title.
  json record = CardRecord(1);
  record["adList"][0]["adId"] = "house-icon-car-shop";
  record["adList"][0]["title"] = Pick("越野车：跳得更高", "The buggy jumps higher");
  record["adList"][0]["imgUrlList"] = json::array({PictureUrl("UI/Sprites/cars/car_4.png")});
  record["adList"][0]["icon"] = PictureUrl("UI/Sprites/cars/car_4.png");
  record["adList"][0]["creativeType"] = 3;
  record["config"]["closePosX"] = -21;
  record["config"]["closePosY"] = 21;
  record["config"]["closeBtnWidth"] = 30;
  record["config"]["closeBtnHeight"] = 30;
  record["icon"] = {{"type", 1},
                    {"horizontal", "left"},
                    {"vertical", "top"},
                    {"horizontal_num", 136 + horizontal},
                    {"vertical_num", 40 + vertical}};  // beside the hub's left column
  return record;
}

// The host cannot see whether the game still shows its card (a scene change takes it away), so it goes by time:
// the pause counts from the last card sent or closed, whichever came later. A card sent over one still up refills it.
bool HouseAds::CardDue() const {
  // The player gets a moment with the hub before the first card of a run.
  if (lastCard_ < 0) return engine::Time::realtimeSinceStartup() >= firstCardDelay;
  return engine::Time::realtimeSinceStartup() - lastCard_ >= cardPause;
}

bool HouseAds::OnCall(const std::string& method, const std::string& text) {
  if (IsPlacement(method)) {
    if (text != "106" && iconUp_) {
      iconUp_ = false;
      iconAside_ = true;
      engine::HostActivity::SendToGame("hideIconNavite", "");
    } else if (text == "106" && iconAside_) {
      iconAside_ = false;
      iconUp_ = true;
      engine::HostActivity::SendToGame("callIconNaviteData", IconRecord(iconPlace_).dump());
    }
    if (text == "106" && CardDue()) {
      json card = CardRecord(nextCard_++);
      cardUp_ = true;
      lastCard_ = engine::Time::realtimeSinceStartup();
      Log("native card " + card["adList"][0]["adId"].get<std::string>() + " after placement " + text);
      engine::HostActivity::SendToGame("callNaviteData", card.dump());
    } else if (text != "106" && cardUp_) {
      // A level, a shop or a dialog takes the screen: the hub's card goes, it never covers what opened over it.
      cardUp_ = false;
      engine::HostActivity::SendToGame("hideNavite", "");
    }
    return false;  // the placement itself is logged by the host as before
  }
  if (method == "showIconNavtive") {
    Log("native icon for \"" + text + "\"");
    iconPlace_ = text;
    iconUp_ = true;
    iconAside_ = false;
    engine::HostActivity::SendToGame("callIconNaviteData", IconRecord(text).dump());
    return true;
  }
  const bool report = method.find("report") != std::string::npos || method.find("startDownload") != std::string::npos;
  if (!report) return false;
  reports_.push_back(method + " " + text);
  Log("advert report " + method + " \"" + text + "\"");
  if (method == "icon_reportAdclose") iconUp_ = iconAside_ = false;  // the player closed it: it stays closed
  if (method == "reportAdclose") {
    cardUp_ = false;
    lastCard_ = engine::Time::realtimeSinceStartup();
  }
  return true;
}

}  // namespace hostapp
