// The wear on show: the shipped accessory rig shows the wear in use, and nothing without one.
#include "game/panels/wear_equip.h"

#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class WearEquipTest : public PanelTest {};

TEST_F(WearEquipTest, ShowsTheWearInUseAndNothingOtherwise) {
  struct Case {
    const char* name;
    int stored;  // -2: the key was never written
    int shown;
  };
  const Case cases[] = {{"no wear yet", -2, -1}, {"roof box", 0, 0}, {"spoiler", 1, 1}, {"bull bar", 2, 2},
                        {"light bar", 3, 3},     {"none", -1, -1},    {"a number past the list", 4, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::PlayerPrefs::DeleteAll();
    if (k.stored != -2) engine::PlayerPrefs::SetInt("CurrentWearNum", k.stored);
    engine::GameObject* rig = engine::Instantiate(engine::Resources::Load("Cars/Wear"));
    ASSERT_NE(rig, nullptr);
    WearEquip* equip = rig->GetComponent<WearEquip>();
    ASSERT_NE(equip, nullptr);
    ASSERT_EQ(equip->wears.size(), 4u);
    for (auto& w : equip->wears) w->SetActive(true);  // whatever the rig showed before
    Frame();                                          // Init runs when the rig starts
    for (size_t i = 0; i < equip->wears.size(); ++i) EXPECT_EQ(equip->wears[i]->activeSelf(), static_cast<int>(i) == k.shown) << i;
    EXPECT_EQ(equip->Shown(), k.shown);
    engine::Destroy(rig);
    Frame();
  }
}

}  // namespace
}  // namespace game::testing
