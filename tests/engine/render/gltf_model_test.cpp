// glTF models: the frame change on the way in (mirrored x, turned winding, node transforms), materials, and what a
// broken or missing file reports; the shipped car models as the cars and the skins rely on them.
#include "engine/render/gltf_model.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// One triangle, counter-clockwise seen from +z (glTF's front), in a node moved 2 along x, with a material named
// "Paint" in linear red and a little emission.
const char* kTriangle = R"({
  "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Body", "mesh": 0, "translation": [2, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "materials": [{"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [0.21404, 0.0, 0.0, 1.0]},
                 "emissiveFactor": [1.0, 0.0, 0.0]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}]
})";

std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class GltfModelTest : public RenderFixture {};

TEST_F(GltfModelTest, TheFileFrameBecomesTheGamesFrame) {
  std::string error;
  auto model = GltfModel::FromBytes("triangle.gltf", Bytes(kTriangle), &error);
  ASSERT_NE(model, nullptr) << error;
  ASSERT_EQ(model->parts.size(), 1u);
  const ModelPart& p = model->parts[0];
  EXPECT_EQ(p.node, "Body");
  EXPECT_TRUE(model->HasNode("Body"));
  EXPECT_FALSE(model->HasNode("Wheel"));
  const auto& v = p.mesh->vertices();
  ASSERT_EQ(v.size(), 3u);
  // The node's move applies first, then x is mirrored: the model's left (+x in the file) is the game's -x.
  EXPECT_EQ(v[0], Vector3(-2, 0, 0));
  EXPECT_EQ(v[1], Vector3(-3, 0, 0));
  EXPECT_EQ(v[2], Vector3(-2, 1, 0));
  // The triangle still faces +z (the game's culling keeps the face a glTF viewer shows).
  const auto& t = p.mesh->triangles();
  ASSERT_EQ(t.size(), 3u);
  Vector3 n = Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
  EXPECT_GT(n.z, 0.5f);
  EXPECT_EQ(p.mesh->Validate(), "");
  // Colours come back as a designer picked them (sRGB), with the name the skins look for.
  EXPECT_EQ(p.material.name, "Paint");
  EXPECT_NEAR(p.material.color.r, 0.5f, 0.01f);
  EXPECT_NEAR(p.material.emission.r, 1.0f, 0.01f);
  EXPECT_FALSE(p.material.transparent);
}

TEST_F(GltfModelTest, BrokenAndMissingFilesNameWhatIsWrong) {
  struct Case {
    std::string bytes, expect;
  };
  std::string badIndex = kTriangle;
  const std::string indices = R"("count": 3, "type": "SCALAR")";
  badIndex.replace(badIndex.find(indices), indices.size(), R"("count": 9, "type": "SCALAR")");  // past the buffer
  for (const Case& k : {Case{"not a model", "broken.gltf"}, Case{"glTF\x02\0\0\0garbage", "broken.gltf"},
                        Case{badIndex, "broken.gltf"}}) {
    SCOPED_TRACE(k.bytes.substr(0, 20));
    std::string error;
    EXPECT_EQ(GltfModel::FromBytes("broken.gltf", Bytes(k.bytes), &error), nullptr);
    EXPECT_NE(error.find(k.expect), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(GltfModel::Load("Cars/Models/NoSuchCar", &error), nullptr);
  EXPECT_NE(error.find("Cars/Models/NoSuchCar"), std::string::npos) << error;
}

TEST_F(GltfModelTest, EveryShippedCarHasTheNodesAndMaterialsTheGameUses) {
  for (int n = 1; n <= 5; ++n) {
    std::string path = "Cars/Models/Car" + std::to_string(n);
    SCOPED_TRACE(path);
    std::string error;
    auto model = GltfModel::Load(path, &error);
    ASSERT_NE(model, nullptr) << error;
    std::set<std::string> nodes, bodyMaterials;
    Bounds body;
    bool first = true;
    for (const ModelPart& p : model->parts) {
      nodes.insert(p.node);
      EXPECT_EQ(p.mesh->Validate(), "") << p.node << " " << p.material.name;
      if (p.node == "Body") {
        bodyMaterials.insert(p.material.name);
        const Bounds& b = p.mesh->bounds();
        if (first) body = b, first = false;
        body.Encapsulate(b.min());
        body.Encapsulate(b.max());
      }
      if (p.node == "BrakeLights") EXPECT_GT(p.material.emission.r, 0.5f) << "brake lamps glow";
      // The rims face out: the left wheel's rim sits on its -x side, the right one's on +x.
      if (p.material.name == "Rim") {
        float x = p.mesh->bounds().center.x;
        if (p.node == "WheelLeft") EXPECT_LT(x, 0);
        if (p.node == "WheelRight") EXPECT_GT(x, 0);
      }
    }
    EXPECT_EQ(nodes, (std::set<std::string>{"Body", "Lights", "BrakeLights", "WheelLeft", "WheelRight"}));
    EXPECT_TRUE(bodyMaterials.count("Paint")) << "the paint layer the skins recolour";
    // The body is longer than wide and the car faces +z: the head lamps are in front.
    EXPECT_GT(body.size().z, body.size().x);
    for (const ModelPart& p : model->parts)
      if (p.material.name == "HeadLamp") EXPECT_GT(p.mesh->bounds().center.z, 0.0f);
  }
}

}  // namespace
}  // namespace engine
