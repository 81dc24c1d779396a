// The promotion-record keeper: first start from the tiles, a click that is saved, an unreadable file.
#include "game/state/promo_data_controller.h"

#include "game/state/promo_data.h"
#include "game/state/record_file.h"
#include "tests/game/state/state_fixture.h"

namespace game {
namespace {

using PromoDataControllerTest = StateFixture;

// Each test brings up a keeper, from its prefab or built by hand, and checks its in-memory list
// against the Promodata.Gd file in the fixture's data folder. The list is read right after Spawn
// with no frame run in between, so the keeper has to fill it while it is being instantiated. Spawn
// gives null when there is no object to search.
PromoDataController* Spawn() {
  engine::GameObject* g = engine::Instantiate(engine::Resources::Load("Prefabs/PromoDataController"));
  return g ? g->GetComponent<PromoDataController>() : nullptr;
}

TEST_F(PromoDataControllerTest, FirstStartCopiesTheTilesAndAClickSurvivesARestart) {
  PromoDataController* pdc = Spawn();
  ASSERT_NE(pdc, nullptr);
  const PromoData& defaults = *pdc->defaultPlayerDataObject->GetComponent<PromoData>();
  ASSERT_EQ(pdc->playerData.PromoListList.size(), defaults.PromoListList.size());
  ASSERT_FALSE(pdc->playerData.PromoListList.empty());
  for (std::size_t i = 0; i < defaults.PromoListList.size(); ++i) {
    const PromoDataScript& t = *defaults.PromoListList[i];
    EXPECT_EQ(pdc->playerData.PromoListList[i], (PromoDataSerializeableScript{t.Id, t.gameLink, t.isPromoClicked}));
    EXPECT_EQ(t.gameLink.rfind("https://", 0), 0u) << "tiles open store pages";
  }
  EXPECT_TRUE(std::filesystem::exists(Data("Promodata.Gd")));

  pdc->playerData.PromoListList[1].isPromoClicked = true;
  ASSERT_TRUE(pdc->Save());
  // Clearing the runtime plays the restart, so the second keeper can learn of the click only from
  // disk. Do not use pdc or defaults after this.
  rt->Clear();
  PromoDataController* next = Spawn();
  EXPECT_TRUE(next->playerData.PromoListList[1].isPromoClicked);
  EXPECT_FALSE(next->playerData.PromoListList[0].isPromoClicked);
}

TEST_F(PromoDataControllerTest, WithoutItsDefaultsObjectNothingReachesTheDisk) {
  engine::GameObject* g = engine::GameObject::Create("Promo");
  // Inactive while the component is added, so its start-up runs at SetActive(true), with no
  // defaults object assigned.
  g->SetActive(false);
  auto* pdc = g->AddComponent<PromoDataController>();
  g->SetActive(true);
  EXPECT_TRUE(log->Contains("the defaults object with PromoData is missing on \"Promo\""));
  EXPECT_FALSE(pdc->Save());
  EXPECT_FALSE(std::filesystem::exists(Data("Promodata.Gd")));
}

TEST_F(PromoDataControllerTest, AnUnreadableFileIsKeptAside) {
  // The explicit length 3 is needed: the bytes start with a NUL, at which a plain literal would
  // end.
  Spit(Data("Promodata.Gd"), std::string("\0\1\2", 3));
  PromoDataController* pdc = Spawn();
  EXPECT_FALSE(pdc->playerData.PromoListList.empty());
  const auto files = FilesStartingWith("Promodata");
  ASSERT_EQ(files.size(), 2u);
  // Names come back sorted, and the kept copy is expected to sort second.
  EXPECT_EQ(Slurp(Data(files[1])), std::string("\0\1\2", 3));
  EXPECT_TRUE(log->Contains("kept as " + Data(files[1])));
}

}  // namespace
}  // namespace game
