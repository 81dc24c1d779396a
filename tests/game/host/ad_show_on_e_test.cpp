/*
 * Checks which advert requests the placement components send to the host, and at what moment.
 * AdShowOnE chooses by the name of its object when it is enabled or disabled, AdShowBtn by name or
 * by message, and AdShowNotBtnView asks once it starts. Whole call lists are compared, so order
 * and surplus calls count too.
 */
#include "game/host/ad_show_on_e.h"

#include "game/host/ad_show_btn.h"
#include "game/host/ad_show_not_btn_view.h"
#include "host_fixture.h"

namespace game::testing {
namespace {

TEST_F(HostTest, AdShowOnEActsOnItsObjectsName) {
  struct Case {
    const char* name;
    Calls onEnable;
    Calls onDisable;
  };
  // FailUI and WinUI send an operation report before their request, and Loading is the one name
  // that also sends something when disabled. The lower-case "loading" sends nothing, so the names
  // are case-sensitive.
  const Case cases[] = {
      {"FailUI", {{"onReqOperate", "4"}, {"TestADShowNative", "104"}}, {}},
      {"WinUI", {{"onReqOperate", "3"}, {"TestADShowNative", "103"}}, {}},
      {"WrongWay", {{"ADShowNative", "107"}}, {}},
      {"WarongWay", {{"ADShowNative", "107"}}, {}},
      {"CarsParent", {{"ADShowNative", "106"}}, {}},
      {"Loading", {{"ADShowNative", "102"}}, {{"ADShowNative", "144"}}},
      {"ReviveMenu", {{"ADShowNative", "101"}}, {}},
      {"loading", {}, {}},
      {"Panel", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* obj = engine::GameObject::Create(c.name);
    host.ClearCalls();
    // Adding the component to an active object enables it at once, so the calls are there without
    // running a frame.
    obj->AddComponent<AdShowOnE>();
    EXPECT_EQ(Sent(), c.onEnable);
    host.ClearCalls();
    obj->SetActive(false);
    EXPECT_EQ(Sent(), c.onDisable);
    engine::Destroy(obj);
  }
}

TEST_F(HostTest, OutcomePlacementsGoOutEvenWhenTheHostLacksTheOperationReport) {
  host.MissingMethods({"onReqOperate"});
  struct Case {
    const char* name;
    std::function<void(engine::GameObject*)> add;
    Calls sent;
  };
  const Case cases[] = {
      {"FailUI", [](engine::GameObject* g) { g->AddComponent<AdShowOnE>(); }, {{"onReqOperate", "4"}, {"TestADShowNative", "104"}}},
      {"WinUI", [](engine::GameObject* g) { g->AddComponent<AdShowOnE>(); }, {{"onReqOperate", "3"}, {"TestADShowNative", "103"}}},
      {"LevelUnlockedPanel", [](engine::GameObject* g) { g->AddComponent<AdShowBtn>(); },
       {{"onReqOperate", "3"}, {"TestADShowNative", "103"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.ClearCalls();
    auto* obj = engine::GameObject::Create(c.name);
    EXPECT_NO_THROW(c.add(obj));
    EXPECT_EQ(Sent(), c.sent);
    // The first recorded call is the report the host lacks, which shows that the request behind it
    // went out despite that failure.
    EXPECT_TRUE(host.calls().at(0).missing);
  }
}

TEST_F(HostTest, AdShowBtnOnOtherObjectsRequestsNothingUntilClicked) {
  // WinUI makes AdShowOnE send two calls, but the same name means nothing to AdShowBtn.
  auto* btn = engine::GameObject::Create("WinUI")->AddComponent<AdShowBtn>();
  EXPECT_TRUE(Sent().empty());
  btn->gameObject().SendMessage("show_06");
  EXPECT_EQ(Sent(), (Calls{{"ADShowNative", "106"}}));
}

TEST_F(HostTest, AdShowNotBtnViewAsksForTheIconWhenItStarts) {
  engine::GameObject::Create("Icon")->AddComponent<AdShowNotBtnView>();
  EXPECT_TRUE(Sent().empty()) << "Start comes with the next frame";
  Frame();
  EXPECT_EQ(Sent(), (Calls{{"showIconNavtive", "0_100"}}));
}

}  // namespace
}  // namespace game::testing
