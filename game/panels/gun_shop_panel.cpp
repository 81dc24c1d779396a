/*
 * Shows one gun at a time and sells it for coins. GetGun is the centre: opening, paging and buying
 * all go through it, and it sets the visible object, selectGunId, the bars, the price line and the
 * buy button. Ownership lives in the preferences, and a gun's state field is a copy that GetGun
 * refreshes, so a purchase stores the key first and then calls GetGun.
 */
#include "game/panels/gun_shop_panel.h"

#include "game/host/ad_show.h"
#include "game/panels/click_sound.h"
#include "game/panels/get_coins_panel.h"
#include "game/panels/guns_item.h"
#include "game/panels/msg_panel.h"
#include "game/panels/panel_buttons.h"
#include "game/panels/shop_refresh.h"
#include "game/state/brawn_manager.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::SetInt;

REFLECT_DERIVED(GunShopPanel, BasePanel, gunsItems, buyBtn, GunName, GunPrice, damageBar, accuracyBar, fireRateBar,
                portablityBar, bulletsBar, coins, coinsBtn, closeBtn, prevBtn, nextBtn, selectGunId);
REFLECT_METHODS(GunShopPanel, GetGun, BuyGun, ChangeCoins);

namespace {
std::string GunKey(int id) { return "KestraShootGun" + std::to_string(id); }
}  // namespace

void GunShopPanel::Awake() {
  BasePanel::Awake();
}

void GunShopPanel::Init() {
  GetGun(0);
  ChangeCoins();
  UIManager& ui = UIManager::Instance();
  // Capturing the reference ui by reference binds to the manager itself, not to Init's local name,
  // so the handler stays usable after Init returns.
  WireButton(*this, coinsBtn.get(), "coinsBtn", [&ui] {
    ui.ShowPanel<GetCoinsPanel>();
    PlayButtonSound();
  });
  WireButton(*this, closeBtn.get(), "closeBtn", [&ui] {
    ui.HidePanel<GunShopPanel>();
    PlayButtonSound();
  });
  WireButton(*this, buyBtn.get(), "buyBtn", [this] {
    BuyGun(selectGunId);
    PlayButtonSound();
  });
  // Paging wraps round the list.
  auto page = [this](int step) {
    const int n = static_cast<int>(gunsItems.size());
    if (n == 0) return;
    // Adding n before the second % keeps the index from going negative: with 5 guns, stepping back
    // from 0 gives (-1 % 5 + 5) % 5 = 4, and stepping forward from 4 gives 0.
    GetGun(((selectGunId + step) % n + n) % n);
    PlayButtonSound();
  };
  WireButton(*this, prevBtn.get(), "prevBtn", [page] { page(-1); });
  WireButton(*this, nextBtn.get(), "nextBtn", [page] { page(1); });
}

void GunShopPanel::ShowPanel() {
  BasePanel::ShowPanel();
  AdShow::AdCom();
  GetGun(0);
  ChangeCoins();
}

void GunShopPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void GunShopPanel::GetGun(int id) {
  GunsItem* gun = nullptr;
  for (auto& ref : gunsItems)
    if (GunsItem* g = ref.get()) {
      g->gameObject().SetActive(g->id == id);
      if (g->id == id) gun = g;
    }
  if (!gun) {
    engine::Debug::LogError("GunShopPanel: there is no gun " + std::to_string(id));
    return;
  }
  selectGunId = id;
  if (engine::ui::Text* t = GunName.get()) t->text = AdShow::AdFanYi(gun->nameCh, gun->name);
  // Fills still running for the previous gun would keep raising the same bars, so they are stopped
  // before new ones start.
  for (engine::RoutineHandle h : fills_) StopCoroutine(h);
  fills_.clear();
  const std::pair<engine::ui::Image*, float> bars[] = {{damageBar.get(), gun->Damage},
                                                       {accuracyBar.get(), gun->Accuracy},
                                                       {fireRateBar.get(), gun->FireRate},
                                                       {portablityBar.get(), gun->Portablity},
                                                       {bulletsBar.get(), gun->Bullets}};
  for (auto [bar, amount] : bars)
    if (bar) fills_.push_back(StartCoroutine(SetFiller(engine::Ref<engine::ui::Image>(bar), amount)));
  gun->state = GetInt(GunKey(id));
  // Gun 0 needs no purchase: its key is written as owned whenever it is shown.
  if (id == 0) {
    gun->state = 1;
    SetInt(GunKey(0), 1);
    engine::PlayerPrefs::Save();
  }
  const bool owned = gun->state == 1;
  if (engine::ui::Text* t = GunPrice.get())
    t->text = owned ? AdShow::AdFanYi("已拥有", "Owned")
                    : std::to_string(gun->price) + AdShow::AdFanYi(" 金币", " Coins");
  SetShown(buyBtn.get(), !owned);
}

// Climbs in small steps, so an amount of 0.5 takes about 50 waits. The image is fetched again
// after each wait because it may be gone by then.
engine::Routine GunShopPanel::SetFiller(engine::Ref<engine::ui::Image> img, float amount) {
  if (engine::ui::Image* i = img.get()) i->fillAmount = 0;
  while (true) {
    engine::ui::Image* i = img.get();
    if (!i || i->fillAmount >= amount) co_return;
    co_await engine::WaitForSeconds{0.01f};
    if (engine::ui::Image* j = img.get()) j->fillAmount += 0.01f;
  }
}

void GunShopPanel::BuyGun(int id) {
  GunsItem* gun = nullptr;
  for (auto& ref : gunsItems)
    if (GunsItem* g = ref.get(); g && g->id == id) gun = g;
  if (!gun) return;
  BrawnManager& bm = BrawnManager::Instance();
  UIManager& ui = UIManager::Instance();
  // A price equal to the balance can be paid; only a smaller balance opens the coin offer, and
  // then nothing is taken or stored.
  if (bm.Coins() < gun->price) {
    ui.ShowPanel<GetCoinsPanel>();
    return;
  }
  bm.DelCoins(gun->price);
  // Stored before GetGun, which reads the key back to switch the price line to owned and hide the
  // buy button.
  SetInt(GunKey(id), 1);
  engine::PlayerPrefs::Save();
  GetGun(id);
  ChangeCoins();
  RefreshShopCoins();
  if (auto* msg = ui.ShowPanel<MsgPanel>())
    if (engine::ui::Text* text = msg->message.get()) text->text = AdShow::AdFanYi("购买商品成功!", "Buy item successful!");
}

void GunShopPanel::ChangeCoins() {
  if (engine::ui::Text* t = coins.get()) t->text = std::to_string(BrawnManager::Instance().Coins());
}

}  // namespace game
