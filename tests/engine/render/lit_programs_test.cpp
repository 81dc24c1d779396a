// The lit program variants: which features a batch asks for, and that every variant builds on the software
// renderer the game runs on here.
#include "engine/render/lit_programs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/window.h"
#include "tests/engine/render/xvfb_session.h"

namespace engine::render_detail {
namespace {

/// A sun straight overhead whose map covers the square of ±half metres round `center` on the ground.
Matrix4x4 MapOver(Vector3 center, float half) {
  Matrix4x4 view = Matrix4x4::LookAt(center + Vector3{0, 50, 0}, Vector3::down(), Vector3::forward());
  return Matrix4x4::Ortho(-half, half, -half, half, 0.0f, 100.0f) * view;
}

TEST(LitFeatures, ABatchAsksOnlyForWhatItsMaterialAndTheMapsItReachesNeed) {
  ShadowCoverage maps;
  maps.still = true;
  maps.stillLightViewProj = MapOver({0, 0, 0}, 40);
  maps.moving = true;
  maps.movingLightViewProj = MapOver({20, 0, 0}, 4);
  maps.margin = 0.2f;
  Material plain, unlit, noShadows;
  unlit.unlit = true;
  noShadows.receiveShadows = false;
  const Vector3 unit{1, 1, 1};
  struct Case {
    const char* what;
    const Material* material;
    bool hasTexture;  // a texture that loaded (a missing one is drawn white, untextured)
    Bounds bounds;
    bool soft;
    unsigned want;
  };
  const Case cases[] = {
      {"plain, in the scenery's map only", &plain, false, Bounds({0, 0, 0}, unit), false, kLitShadowed},
      {"textured under the car", &plain, true, Bounds({20, 0, 0}, unit), false,
       kLitTextured | kLitShadowed | kLitMovingShadowed},
      {"beyond both maps", &plain, false, Bounds({90, 0, 0}, unit), false, 0},
      {"just outside the car's map, but a lifted lookup reaches it", &plain, false,
       Bounds({24.5f, 0, 0}, {0.8f, 0.8f, 0.8f}), false, kLitShadowed | kLitMovingShadowed},
      {"clear of the car's map by more than the lift", &plain, false, Bounds({25.0f, 0, 0}, {0.8f, 0.8f, 0.8f}),
       false, kLitShadowed},
      {"a long slab from far off reaching under the car", &plain, false,
       Bounds({60, 0, 0}, {84, 1, 2}), false, kLitShadowed | kLitMovingShadowed},
      {"unlit: no lookups, texture kept", &unlit, true, Bounds({20, 0, 0}, unit), false, kLitUnlit | kLitTextured},
      {"not receiving shadows", &noShadows, false, Bounds({20, 0, 0}, unit), false, 0},
      {"soft lookups where there are lookups", &plain, false, Bounds({0, 0, 0}, unit), true,
       kLitShadowed | kLitSoftShadows},
      {"no soft lookups without lookups", &plain, false, Bounds({90, 0, 0}, unit), true, 0},
  };
  for (const Case& c : cases) {
    maps.soft = c.soft;
    EXPECT_EQ(LitFeaturesFor(*c.material, c.hasTexture, c.bounds, maps), c.want) << c.what;
  }
  // Maps that are off are never looked up, wherever the batch is.
  maps.still = maps.moving = false;
  maps.soft = true;
  EXPECT_EQ(LitFeaturesFor(plain, false, Bounds({20, 0, 0}, unit), maps), 0u);
}

TEST(LitFeatures, DefinesNameEachFeatureOnItsOwnLine) {
  EXPECT_EQ(LitDefines(0), "");
  EXPECT_EQ(LitDefines(kLitTextured | kLitMovingShadowed), "#define TEXTURED 1\n#define MOVING_SHADOWED 1\n");
}

TEST(LitPrograms, EveryVariantBuildsOnTheSoftwareRenderer) {
  Debug::SetEchoToStderr(false);
  Debug::SetWriteLogFile(false);
  std::string why;
  std::unique_ptr<testing::XvfbSession> xvfb = testing::XvfbSession::Start(320, 240, &why);
  if (!xvfb) GTEST_SKIP() << why;
  xvfb->UseInThisProcess();
  std::string error;
  auto window = Window::Open(320, 240, "Vaulter test", &error);
  ASSERT_NE(window, nullptr) << error;
  LitPrograms programs;
  ASSERT_TRUE(programs.Init(&error)) << error;
  int built = 0;
  for (int merged = 0; merged < 2; ++merged)
    for (unsigned f = 0; f < (1u << kLitFeatureCount); ++f) {
      gl::Program* p = programs.Use(merged != 0, f);
      EXPECT_NE(p, nullptr) << (merged ? "merged" : "instanced") << " variant:\n" << LitDefines(f);
      if (!p) continue;
      ++built;
      // The uniforms every variant shares are there, and a sampler only where the variant looks it up (an unlit
      // variant never looks up a shadow map).
      const bool lit = !(f & kLitUnlit);
      EXPECT_GE(p->Location("u_viewProj"), 0) << LitDefines(f);
      EXPECT_GE(p->Location("u_fogColor"), 0) << LitDefines(f);
      // Both maps are one texture: a variant with either looks it up.
      EXPECT_EQ(p->Location("u_shadowMap") >= 0, lit && (f & (kLitShadowed | kLitMovingShadowed))) << LitDefines(f);
      EXPECT_EQ(p->Location("u_movingRegion") >= 0, lit && (f & kLitMovingShadowed)) << LitDefines(f);
      EXPECT_EQ(p->Location("u_tex") >= 0, (f & kLitTextured) != 0) << LitDefines(f);
    }
  EXPECT_EQ(built, 2 << kLitFeatureCount);
  programs.Release();
  glUseProgram(0);
}

}  // namespace
}  // namespace engine::render_detail
