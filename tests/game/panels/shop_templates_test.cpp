// The templates of the shops: they build with every field of the panel and of each item set, the item
// lists line up with their ids and with the skin catalogue, and every text fits in both languages.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/image.h"
#include "game/panels/car_skins.h"
#include "game/panels/shop_item.h"
#include "game/panels/unlock_skin_item.h"
#include "tests/game/panels/template_checks.h"

namespace game::testing {
namespace {

// Instantiates the shop prefabs straight onto the UI canvas, without UIManager opening them, and
// inspects what was built. One test checks the wiring of fields and the fit of texts in both
// languages, the other compares the skin cells with the CarSkins catalogue. Each panel is
// destroyed and a frame run before the next is built, so panels do not pile up on the canvas.
class ShopTemplatesTest : public TemplateTest {
 protected:
  /// Siblings that never show together: the car pages, the two tabs, and a cell's buy, use and in-use buttons.
  static bool SameScreen(const engine::ui::Text& a, const engine::ui::Text& b) {
    static const std::set<std::string> alternatives{"Page1",  "Page2",  "Page3",   "Page4",     "Page5",
                                                    "RoleForm", "WearForm", "BuyBtn", "UseBtn", "UsedBtn",
                                                    "UnlockBtn"};
    // Compares every ancestor of one text with every ancestor of the other, looking for two
    // different siblings that are both alternatives. Texts under Page1 and Page2 of one parent
    // give false. BuyBtn in one cell and UseBtn in another give true, because their parents differ
    // and the cells themselves are not alternatives.
    for (const engine::Transform* p = &a.transform(); p; p = p->parent())
      for (const engine::Transform* q = &b.transform(); q; q = q->parent())
        if (p != q && p->parent() && p->parent() == q->parent() && alternatives.count(p->gameObject().name()) &&
            alternatives.count(q->gameObject().name()))
          return false;
    return true;
  }
  engine::GameObject* Build(const std::string& name) {
    auto prefab = engine::Resources::Load("UI/" + name);
    // ASSERT cannot be used in a function that returns a value, so a missing prefab is reported
    // here and the caller stops on the null.
    EXPECT_NE(prefab, nullptr) << name;
    return prefab ? engine::Instantiate(prefab, UIManager::Instance().canvasTrans.get()) : nullptr;
  }
};

TEST_F(ShopTemplatesTest, PanelsBuildWithEveryFieldSetAndTheirTextsFit) {
  const char* panels[] = {"CarShopPanel", "SkinShopPanel", "ShopPanel", "UnlockSkinShopPanel", "GunShopPanel"};
  for (const char* name : panels) {
    for (Language lang : {Language::English, Language::Chinese}) {
      SCOPED_TRACE(std::string(name) + " " + LanguageName(lang));
      CurrentLanguage::value = lang;
      engine::GameObject* panel = Build(name);
      ASSERT_NE(panel, nullptr);
      BasePanel* component = nullptr;
      // The prefab must carry a panel component whose type name equals the prefab's name;
      // otherwise component stays null and the test stops below.
      for (BasePanel* p : panel->GetComponents<BasePanel>())
        if (p->typeName() == name) component = p;
      ASSERT_NE(component, nullptr);
      EXPECT_TRUE(component->formTransForm);
      // Comparing with an empty list, not just testing for emptiness, makes a failure print which
      // fields are unset.
      EXPECT_EQ(EmptyFields(*component), std::vector<std::string>{});
      for (auto* item : panel->GetComponentsInChildren<ShopItem>(true)) {
        SCOPED_TRACE(item->transform().path());
        EXPECT_TRUE(item->priceObj && item->priceText && item->buyBtn && item->UseBtn && item->UsedBtn);
      }
      for (auto* item : panel->GetComponentsInChildren<UnlockSkinItem>(true))
        EXPECT_TRUE(item->unlockBtn && item->unlockedBtn && item->UsedBtn) << item->transform().path();
      // Hidden pages, tabs and buttons must be active to be laid out and measured. That also puts
      // alternatives on top of each other, which is why SameScreen is handed to the text check.
      ActivateAll(*panel);
      Frame();
      CheckTexts(*panel, lang, SameScreen);
      engine::Destroy(panel);
      Frame();
    }
  }
}

TEST_F(ShopTemplatesTest, EachSkinListMatchesItsCatalogueInLengthAndColour) {
  struct Case {
    const char* panel;
    const char* list;  // the cells' parent
    const char* inUseKey;
  };
  const Case cases[] = {{"SkinShopPanel", "Skins", CarSkins::kSkinShopInUseKey},
                        {"ShopPanel", "Skins", CarSkins::kShopInUseKey},
                        {"UnlockSkinShopPanel", "Skins", CarSkins::kUnlockShopInUseKey}};
  const CarSkins* catalogue = CarSkins::Catalogue();
  ASSERT_NE(catalogue, nullptr);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.panel);
    // The in-use key selects the catalogue list, so each panel is compared with the paints of its
    // own shop although all three name the cells' parent "Skins".
    const std::vector<SkinPaint>* paints = catalogue->ListFor(k.inUseKey);
    ASSERT_NE(paints, nullptr);
    EXPECT_GE(paints->size(), 6u);
    // Entry 0 is the car's own paint, matching skin 0, which the coin shops give from the start.
    EXPECT_TRUE(paints->front().ownPaint);
    engine::GameObject* panel = Build(k.panel);
    ASSERT_NE(panel, nullptr);
    std::vector<engine::GameObject*> cells;
    for (auto* t : panel->GetComponentsInChildren<engine::Transform>(true))
      if (t->parent() && t->parent()->gameObject().name() == k.list) cells.push_back(&t->gameObject());
    // Has to stop the test on a mismatch: the loop below uses the cell's index to read paints, so
    // one cell too many would read past the end.
    ASSERT_EQ(cells.size(), paints->size());
    for (size_t i = 0; i < cells.size(); ++i) {
      SCOPED_TRACE(i);
      // Each cell's paint drop is tinted with the colour the car gets.
      engine::GameObject* picture = nullptr;
      for (engine::Transform* c : cells[i]->transform().children())
        if (c->gameObject().name() == "Picture") picture = &c->gameObject();
      ASSERT_NE(picture, nullptr);
      auto* image = picture->GetComponent<engine::ui::Image>();
      ASSERT_NE(image, nullptr);
      // Cell order is what ties a cell to its paint, so swapping two cells of different colours in
      // the template fails here even though the lengths still agree.
      EXPECT_EQ(image->color, (*paints)[i].color);
    }
    engine::Destroy(panel);
    Frame();
  }
}

}  // namespace
}  // namespace game::testing
