// The shipped opponents are the player's car models in paints of their own: no stacked boxes, each opponent
// a colour of its own on the paint layer and a livery that stands out on it, glass and tyres as modelled.
#include "game/ai/opponent_paint.h"

#include <cmath>
#include <set>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class OpponentPaintTest : public GameTest {};

std::string Hex(engine::Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f", c.r, c.g, c.b);
  return buf;
}

TEST_F(OpponentPaintTest, EveryOpponentShowsItsModelInItsOwnPaint) {
  std::set<std::string> paints;
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("OpponentCar" + std::to_string(n));
    engine::GameObject* car = engine::Instantiate(engine::Resources::Load("Level/OpponentCar" + std::to_string(n)));
    ASSERT_NE(car, nullptr);
    auto* paint = car->GetComponent<OpponentPaint>();
    ASSERT_NE(paint, nullptr);
    Frame();  // Start paints the car
    int paintParts = 0, liveryParts = 0, otherParts = 0;
    for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      auto* filter = r->gameObject().GetComponent<engine::MeshFilter>();
      ASSERT_NE(filter, nullptr);
      EXPECT_NE(filter->mesh, "box") << r->gameObject().transform().path() << " is a stacked box, not the model";
      if (r->material.name == "Paint") {
        ++paintParts;
        EXPECT_EQ(Hex(r->material.color), Hex(paint->color)) << r->gameObject().transform().path();
      } else if (r->material.name == "Livery") {
        ++liveryParts;
        EXPECT_EQ(Hex(r->material.color), Hex(paint->livery));
        auto luma = [](engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
        EXPECT_GT(std::fabs(luma(paint->livery) - luma(paint->color)), 0.3f) << "a livery lost on its paint";
      } else {
        ++otherParts;
        EXPECT_NE(Hex(r->material.color), Hex(paint->color)) << r->gameObject().transform().path();
      }
    }
    EXPECT_GT(paintParts, 0);
    EXPECT_GT(liveryParts, 0);
    EXPECT_GT(otherParts, 0);  // glass, lamps, rims and tyres keep their own colours
    paints.insert(Hex(paint->color));
    engine::Destroy(car);
    Frame();
  }
  EXPECT_EQ(paints.size(), 5u);
}

}  // namespace
}  // namespace game::testing
