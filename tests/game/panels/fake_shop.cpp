/*
 * Registers FakeShopPanel with the reflection system as derived from BasePanel.
 */
#include "tests/game/panels/fake_shop.h"

namespace game::testing {
REFLECT_DERIVED(FakeShopPanel, BasePanel);
}  // namespace game::testing
