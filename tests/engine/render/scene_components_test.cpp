// Render components as scene data: materials inline on renderers, mesh names, skies, lights, and what copies keep.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// Loads render components from JSON nodes, or sets them up in code, and reads back what the
// renderer would use. Good nodes go through InstantiateNode() and bad ones through
// Resources::Validate(), which returns a message instead of an object. Instantiate() then shows
// which values a copy keeps. RenderSettings and Light are also asked through static calls, which
// answer for the scene as a whole and not for one object.
class SceneComponentsTest : public RenderFixture {};

TEST_F(SceneComponentsTest, RendererMaterialFieldsAreWrittenInline) {
  Json node = Json::parse(R"({"name": "Road", "layer": 14, "components": [
      {"type": "MeshFilter", "mesh": "box"},
      {"type": "MeshRenderer", "color": "#ff8a1f", "texture": "UI/Sprites/road/asphalt", "textureScale": [4, 1],
       "emission": [0.2, 0.1, 0, 1], "vertexColors": true, "transparent": true, "castShadows": false,
       "receiveShadows": false, "unlit": true, "doubleSided": true}]})");
  GameObject* g = InstantiateNode(node, "scenes/Test.json", nullptr, false);
  ASSERT_NE(g, nullptr);
  auto* r = g->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  const Material& m = r->activeMaterial();
  // The green byte of #ff8a1f is 0x8a, 138 of 255, or about 0.541.
  EXPECT_NEAR(m.color.g, 0x8a / 255.0f, 1e-3f);
  EXPECT_EQ(m.texture, "UI/Sprites/road/asphalt");
  EXPECT_EQ(m.textureScale, Vector2(4, 1));
  EXPECT_FLOAT_EQ(m.emission.r, 0.2f);
  EXPECT_TRUE(m.vertexColors && m.transparent && m.unlit && m.doubleSided);
  EXPECT_FALSE(m.castShadows || m.receiveShadows);
  // Compared by pointer: the filter must hand out the shared primitive, not a mesh of its own.
  EXPECT_EQ(g->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive("box"));
  // World bounds follow the transform.
  g->transform().localScale({2, 1, 4});
  // The box measures 1 on each side, so the scale is also the expected size. It was set after
  // loading, so bounds fixed at load time would fail here.
  EXPECT_EQ(r->bounds().size(), Vector3(2, 1, 4));
}

TEST_F(SceneComponentsTest, BadFieldsNameTheFileAndTheProblem) {
  struct Case {
    const char* json;
    // Text the message must contain; only the part that points to the problem is given, so the
    // rest of the wording may change.
    const char* fragment;
  };
  // The cases cover an unknown name, values of the wrong type, a colour word where a colour value
  // is needed, and sharedMaterial, which can be set in code but is refused in scene data.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "MeshFilter", "mesh": "cube"}]})", "unknown mesh \"cube\""},
      {R"({"name": "A", "components": [{"type": "MeshFilter", "mesh": 3}]})", "expected a mesh name"},
      {R"({"name": "A", "components": [{"type": "MeshRenderer", "color": "red"}]})", "color"},
      {R"({"name": "A", "components": [{"type": "MeshRenderer", "sharedMaterial": "Materials/Road"}]})",
       "sharedMaterial"},
      {R"({"name": "A", "components": [{"type": "RenderSettings", "sky": 5}]})", "sky"},
      {R"({"name": "A", "components": [{"type": "Light", "intensity": "bright"}]})", "intensity"},
  };
  for (const Case& c : cases) {
    std::string error = Resources::Validate(Json::parse(c.json), "scenes/Bad.json");
    // The file name is required as well as the fragment, since a message without it would not tell
    // an author which scene to open.
    EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << c.json << " → " << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " → " << error;
  }
}

TEST_F(SceneComponentsTest, CopiesShareCodeMeshesAndSharedMaterials) {
  GameObject* g = GameObject::Create("Piece");
  auto* f = g->AddComponent<MeshFilter>();
  auto* r = g->AddComponent<MeshRenderer>();
  auto mesh = Mesh::CreateWedge();
  f->SetMesh(mesh);
  auto shared = std::make_shared<Material>();
  shared->color = Color(0.1f, 0.2f, 0.3f, 1);
  r->sharedMaterial = shared;
  // Both materials are set, to show that a copy keeps the renderer's own one even while a shared
  // one is present.
  r->material.color = Color::red();

  GameObject* copy = Instantiate(*g);
  ASSERT_NE(copy, nullptr);
  // Pointer equality here and on the next line: the copy refers to the same mesh and material
  // objects, so a later change to the shared material reaches both renderers.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), mesh);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial, shared);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->material.color, Color::red());

  // Without code values, a copy falls back to the primitive name and its own material.
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<MeshFilter>()->mesh = "sphere";
  plain->AddComponent<MeshRenderer>();
  GameObject* plainCopy = Instantiate(*plain);
  EXPECT_EQ(plainCopy->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive("sphere"));
  EXPECT_EQ(plainCopy->GetComponent<MeshRenderer>()->sharedMaterial, nullptr);
}

TEST_F(SceneComponentsTest, SetMeshOverridesThePrimitiveUntilCleared) {
  GameObject* g = GameObject::Create("Piece");
  auto* f = g->AddComponent<MeshFilter>();
  f->mesh = "box";
  EXPECT_EQ(f->sharedMesh(), Mesh::Primitive("box"));
  auto own = Mesh::CreateBox({2, 2, 2});
  f->SetMesh(own);
  EXPECT_EQ(f->sharedMesh(), own);
  // Passing null removes the mesh set in code, and the name counts again. The name also changes
  // after "box" was already looked up, so sharedMesh() must follow the field and not an earlier
  // answer.
  f->SetMesh(nullptr);
  f->mesh = "capsule";
  EXPECT_EQ(f->sharedMesh(), Mesh::Primitive("capsule"));
}

TEST_F(SceneComponentsTest, SkyIsAPictureOrThreeColoursAndSwitchesAtRunTime) {
  // Defaults apply while no RenderSettings exists.
  SceneLighting none = RenderSettings::Current();
  EXPECT_TRUE(none.fog);
  EXPECT_TRUE(none.sky.texture.empty());

  Json node = Json::parse(R"({"name": "Env", "components": [{"type": "RenderSettings", "ambientColor": "#404040",
      "fog": false, "sky": "Sky/Gallery/dusk"}]})");
  InstantiateNode(node, "scenes/Test.json", nullptr, false);
  // Instantiating the node is enough to make its settings the active ones; no frame has to run
  // first.
  ASSERT_NE(RenderSettings::active(), nullptr);
  EXPECT_FALSE(RenderSettings::Current().fog);
  EXPECT_EQ(RenderSettings::Current().sky.texture, "Sky/Gallery/dusk");

  // Setting three colours must also clear the picture name that came from the file, or the old
  // picture would still be reported.
  RenderSettings::active()->SetSky(Color::blue(), Color::white(), Color::gray());
  Sky s = RenderSettings::Current().sky;
  EXPECT_TRUE(s.texture.empty());
  EXPECT_EQ(s.top, Color::blue());
  RenderSettings::active()->SetSky(Sky{"Sky/Gallery/day", {}, {}, {}});
  EXPECT_EQ(RenderSettings::Current().sky.texture, "Sky/Gallery/day");
}

// A game component holding skies as fields (a weather switcher's clear and rainy skies).
class SkyHolder : public Component {
 public:
  Sky clear;
  Sky rainy;
};
// Registers the two fields, which lets the JSON below name the component type and fill them in.
REFLECT(SkyHolder, clear, rainy);

TEST_F(SceneComponentsTest, SkyFieldsReadBothForms) {
  Json node = Json::parse(R"({"name": "Weather", "components": [{"type": "SkyHolder", "clear": "Sky/Gallery/day",
      "rainy": {"top": "#404850", "horizon": "#8a9099", "bottom": [0.2, 0.2, 0.2, 1]}}]})");
  GameObject* g = InstantiateNode(node, "scenes/Test.json", nullptr, false);
  auto* h = g->GetComponent<SkyHolder>();
  EXPECT_EQ(h->clear.texture, "Sky/Gallery/day");
  EXPECT_TRUE(h->rainy.texture.empty());
  // The red byte of #8a9099 is 0x8a, about 0.541. The bottom colour is written as an array
  // instead, so both ways of writing a colour are read inside one sky.
  EXPECT_NEAR(h->rainy.horizon.r, 0x8a / 255.0f, 1e-3f);
  EXPECT_FLOAT_EQ(h->rainy.bottom.g, 0.2f);

  std::string error = Resources::Validate(
      Json::parse(R"({"name": "W", "components": [{"type": "SkyHolder", "clear": {"zenith": "#fff"}}]})"),
      "scenes/Bad.json");
  // A misspelt key inside the sky object is reported by name, not skipped in favour of a default.
  EXPECT_NE(error.find("unknown sky field \"zenith\""), std::string::npos) << error;

  // Copies keep the sky.
  GameObject* copy = Instantiate(*g);
  EXPECT_EQ(copy->GetComponent<SkyHolder>()->rainy, h->rainy);
}

TEST_F(SceneComponentsTest, TheSunIsTheFirstEnabledLight) {
  // Relies on no light being left over from an earlier test, because sun() looks beyond any single
  // object.
  EXPECT_EQ(Light::sun(), nullptr);
  GameObject* a = GameObject::Create("Sun");
  a->transform().eulerAngles({90, 0, 0});
  Light* first = a->AddComponent<Light>();
  Light* second = GameObject::Create("Fill")->AddComponent<Light>();
  EXPECT_EQ(Light::sun(), first);
  EXPECT_NEAR(first->direction().y, -1.0f, 1e-5f);  // pitched 90°: shining straight down
  // Only the component is switched off and its object stays active, so sun() has to check the
  // light's own enabled state before moving on to the second.
  first->enabled(false);
  EXPECT_EQ(Light::sun(), second);
}

}  // namespace
}  // namespace engine
