// ModelRenderer: the parts of a model (or one node) as children with their own materials, built once per object,
// clones keeping their copy, and a missing model or node named in the log.
#include "engine/render/model_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/prefab.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// Builds cars from scene JSON and looks at the child objects their ModelRenderer makes, one
// MeshRenderer to a part. Car() instantiates a node and the parts already exist when it returns,
// so those tests go straight to Parts(). The failure test adds the component by hand and calls
// Build() itself, so that it can read the result and the log. Part names, materials, mesh pointers
// and counts are what the tests compare.
class ModelRendererTest : public RenderFixture {
 protected:
  // The node name is pasted into the JSON text as it is, so a quote or backslash in it would break
  // the parse.
  GameObject* Car(const std::string& node, bool shadows = true) {
    Json j = Json::parse(R"({"name": "Car", "layer": 9, "components": [
        {"type": "ModelRenderer", "model": "Cars/Models/Car1", "node": ")" + node + R"(", "castShadows": )" +
                         (shadows ? "true" : "false") + "}]}");
    return InstantiateNode(j, "scenes/Test.json", nullptr, false);
  }
  static std::vector<MeshRenderer*> Parts(GameObject* g) { return g->GetComponentsInChildren<MeshRenderer>(true); }
};

TEST_F(ModelRendererTest, EachPartIsAChildWithItsOwnMaterial) {
  GameObject* a = Car("Body");
  GameObject* b = Car("Body");
  auto partsA = Parts(a);
  ASSERT_GE(partsA.size(), 3u);
  MeshRenderer* paintA = nullptr;
  for (MeshRenderer* r : partsA) {
    EXPECT_EQ(r->gameObject().name(), std::string(ModelRenderer::kPartPrefix) + r->material.name);
    EXPECT_EQ(r->gameObject().layer(), 9);
    EXPECT_NE(r->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    // Parts are told apart by material name, not by position, so this test does not depend on
    // their order.
    if (r->material.name == "Paint") paintA = r;
  }
  ASSERT_NE(paintA, nullptr);
  // A skin on one car leaves the other car's paint alone.
  Color before = paintA->material.color;
  paintA->material.color = Color::FromHex("#00ff00");
  for (MeshRenderer* r : Parts(b))
    if (r->material.name == "Paint") EXPECT_EQ(r->material.color, before);
  // The meshes are shared between cars of a kind.
  EXPECT_EQ(partsA[0]->GetComponent<MeshFilter>()->sharedMesh(), Parts(b)[0]->GetComponent<MeshFilter>()->sharedMesh());
}

TEST_F(ModelRendererTest, ANodeShowsOnlyItsPartsAndBuildingAgainAddsNothing) {
  GameObject* all = Car("");
  GameObject* brake = Car("BrakeLights", false);
  EXPECT_GT(Parts(all).size(), Parts(brake).size());
  for (MeshRenderer* r : Parts(brake)) {
    EXPECT_EQ(r->material.name, "BrakeLamp");
    EXPECT_FALSE(r->material.castShadows);
  }
  // The count after loading is the baseline. Build() must return 0 on an object that already has
  // its parts, and a clone, which receives the children by copying, must not add a second set to
  // them.
  size_t n = Parts(brake).size();
  EXPECT_EQ(brake->GetComponent<ModelRenderer>()->Build(), 0);
  GameObject* clone = Instantiate(*brake);
  EXPECT_EQ(Parts(clone).size(), n);
  EXPECT_EQ(Parts(brake).size(), n);
}

TEST_F(ModelRendererTest, AMissingModelOrNodeIsNamedAndShowsNothing) {
  struct Case {
    const char *model, *node, *expect;
  };
  for (Case k : {Case{"Cars/Models/NoSuchCar", "", "Cars/Models/NoSuchCar"},
                 Case{"Cars/Models/Car1", "Roof", "no node \"Roof\""}}) {
    SCOPED_TRACE(k.expect);
    // The capture has to exist before Build() runs, because that call writes the message looked
    // for below.
    Debug::Capture log;
    GameObject* g = GameObject::Create("Broken");
    auto* m = g->AddComponent<ModelRenderer>();
    m->model = k.model;
    m->node = k.node;
    EXPECT_EQ(m->Build(), 0);
    EXPECT_TRUE(Parts(g).empty());
    bool named = false;
    for (const std::string& line : log.lines()) named |= line.find(k.expect) != std::string::npos;
    EXPECT_TRUE(named);
  }
}

}  // namespace
}  // namespace engine
