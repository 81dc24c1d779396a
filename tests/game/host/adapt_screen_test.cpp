/*
 * Checks that AdaptScreen, once it has started and received the channel's safeSize, insets its
 * form by that amount on the left and right and by nothing at the top and bottom.
 */
#include "game/host/adapt_screen.h"

#include "../game_fixture.h"
#include "game/host/client_ide_message.h"

namespace game::testing {
namespace {

// The bonus loader's form, from the shipped template, under the channel's safe-area sizes.
TEST_F(GameTest, AdaptScreenInsetsTheFormByTheSafeSize) {
  auto* receiver = engine::GameObject::Create("ClientIdeMessage");
  receiver->AddComponent<ClientIdeMessage>();
  for (int safe : {40, 0}) {
    SCOPED_TRACE("safeSize " + std::to_string(safe));
    engine::GameObject* screen = engine::Instantiate(engine::Resources::Load("UI/BonusLoad"));
    ASSERT_TRUE(screen);
    auto* adapt = screen->GetComponent<AdaptScreen>();
    ASSERT_TRUE(adapt && adapt->formTransForm);
    engine::RectTransform* form = adapt->formTransForm.get();
    // Neither safe size produces these values, so a pass means both axes were written, the
    // vertical 7s included.
    form->offsetMin({3, 7});  // stale offsets, vertical ones too
    form->offsetMax({-3, -7});
    host.ClearCalls();
    Frame();
    ASSERT_EQ(host.CallsTo("onChannelInfo").size(), 1u);
    host.Send("callChannel", engine::Json{{"safeSize", safe}}.dump());
    Frame();
    EXPECT_EQ(adapt->width, safe);
    EXPECT_EQ(form->offsetMin(), (engine::Vector2{static_cast<float>(safe), 0}));
    EXPECT_EQ(form->offsetMax(), (engine::Vector2{-static_cast<float>(safe), 0}));
    // A safe size of 40 leaves 1280 - 80 = 1200 units, and 0 leaves the full 1280.
    EXPECT_FLOAT_EQ(form->rect().width, 1280.0f - 2 * safe) << "inset on both sides of the 1280-unit canvas";
    engine::Destroy(screen);
    Frame();
  }
  // The targets are static and outlive the test, so they are emptied to keep this test's
  // registrations from reaching a later one.
  ClientIdeMessage::Targets() = {};
}

}  // namespace
}  // namespace game::testing
