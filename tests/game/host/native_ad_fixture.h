// The shipped advert views in a test: the real templates under a live receiver, pictures served by a loopback HTTP
// server from the game's own files, and helpers that wait for the downloads.
#pragma once

#include <chrono>
#include <thread>

#include "../game_fixture.h"
#include "engine/core/file_util.h"
#include "engine/net/web_pictures.h"
#include "game/host/client_ide_message.h"
#include "hostapp/loopback_http_server.h"

namespace game::testing {

class NativeAdTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto* receiver = engine::GameObject::Create("ClientIdeMessage");
    receiver->AddComponent<ClientIdeMessage>();
    server = std::make_unique<hostapp::LoopbackHttpServer>([](const std::string& path) {
      auto bytes = engine::files::Read(std::string(VAULTER_ASSET_DIR) + path);
      if (!bytes || path.find("..") != std::string::npos)
        return hostapp::LoopbackHttpServer::Reply{404, "text/plain", "no"};
      return hostapp::LoopbackHttpServer::Reply{200, "image/png", *bytes};
    });
    host.ClearCalls();
  }
  void TearDown() override {
    ClientIdeMessage::Targets() = {};
    GameTest::TearDown();
    server.reset();
  }
  template <class T>
  T* Instantiate(const std::string& resource) {
    engine::GameObject* g = engine::Instantiate(engine::Resources::Load(resource));
    EXPECT_TRUE(g) << resource;
    return g ? g->GetComponent<T>() : nullptr;
  }
  std::string Url(const std::string& resource) const { return server->Url("/" + resource); }
  /// Frames until every picture download has been handed over (real transfers: bounded by real time).
  void WaitForPictures() {
    auto& pictures = rt.System<engine::WebPictures>();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pictures.pending() > 0 && std::chrono::steady_clock::now() < until) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Frame();
  }
  /// The reports and other calls the views made, as "name arg".
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (auto& c : host.calls())
      if (c.method.find("report") != std::string::npos || c.method.find("Download") != std::string::npos)
        out.push_back(c.method + " " + c.text);
    return out;
  }
  void SendAd(const std::string& method, const engine::Json& record) {
    host.Send(method, record.dump());
    Frame();
  }

  std::unique_ptr<hostapp::LoopbackHttpServer> server;
};

inline engine::Json AdRecord(int creativeType, std::vector<std::string> urls, std::string adId = "ad-7") {
  return {{"code", 200},
          {"adList", {{{"adId", adId}, {"title", "Sky Circuit"}, {"source", "Vaulter"}, {"clickBtnTxt", "Race"},
                       {"creativeType", creativeType}, {"imgUrlList", urls}}}},
          {"config", {{"closeBtnWidth", 40}, {"closeBtnHeight", 30}, {"closePosX", -20}, {"closePosY", 24}}}};
}

}  // namespace game::testing
