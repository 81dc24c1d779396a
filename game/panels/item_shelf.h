// Vaulter — one list of items of a shop and its two preferences: the item key prefix (state per item: 0 not owned,
// 1 owned, 2 in use) and the in-use key (the id of the item in use). The skin and wear lists of the coin shops and
// the video skins of UnlockSkinShopPanel are shelves; each shop runs its buttons through one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game {

struct ItemShelf {
  std::string itemKey;
  std::string inUseKey;

  /// The stored state of item `id` (0 when never stored).
  int Stored(int id) const { return engine::PlayerPrefs::GetInt(itemKey + std::to_string(id)); }
  /// Stores the state of item `id` and writes the preferences to disk.
  void Store(int id, int value) const;

  /// Item 0 is owned and in use from the start: when its key reads 0, it is stored as in use, with its id under the
  /// in-use key.
  void OwnFirstItem(int id) const;
  /// Every item of the list shows its stored state.
  template <class Item>
  void Show(const std::vector<engine::Ref<Item>>& items) const {
    for (auto& ref : items)
      if (Item* item = ref.get()) item->UpdateState(Stored(item->id));
  }
  /// Puts the item with id `id` in use: the item in use before goes back to owned.
  template <class Item>
  void Use(const std::vector<engine::Ref<Item>>& items, int id) const {
    for (auto& ref : items)
      if (Item* item = ref.get(); item && Stored(item->id) == 2) engine::PlayerPrefs::SetInt(Key(item->id), 1);
    engine::PlayerPrefs::SetInt(Key(id), 2);
    engine::PlayerPrefs::SetInt(inUseKey, id);
    engine::PlayerPrefs::Save();
  }

  /// Takes `price` coins for item `id` and stores it owned; with fewer coins opens the coin offer and returns false.
  /// The hub's coin counter follows when the hub is open.
  bool BuyWithCoins(int id, int price) const;

 private:
  std::string Key(int id) const { return itemKey + std::to_string(id); }
};

/// The element `index` of a shop's item list, or nullptr (with the shop named in the log) for an index out of it.
template <class Item>
Item* ItemAt(const std::vector<engine::Ref<Item>>& items, int index, const char* shop) {
  if (index >= 0 && index < static_cast<int>(items.size()))
    if (Item* item = items[static_cast<size_t>(index)].get()) return item;
  engine::Debug::LogError(std::string(shop) + ": there is no item " + std::to_string(index));
  return nullptr;
}

}  // namespace game
