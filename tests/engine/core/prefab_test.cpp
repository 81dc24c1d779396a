// Prefab files: references by path, nested prefabs, cloning, and the errors of bad files.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

// The defaults stand for keys a file leaves out: a reward of {"coins": 50} keeps weight 1.
struct Reward {
  int coins = 0;
  float weight = 1;
};
REFLECT_STRUCT(Reward, coins, weight)

enum class Mode : int { Free = 0, Level = 1 };

// Has a field of each kind the prefab tests read: plain values, vectors, colours, an enum,
// references to objects and components, and lists. The member names are the keys used in the JSON.
class Holder : public Component {
 public:
  int count = 0;
  float speed = 1;
  bool on = false;
  std::string text;
  Vector3 offset;
  Color tint;
  Mode mode = Mode::Free;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  Ref<Holder> other;
  std::vector<Ref<GameObject>> buttons;
  std::vector<Reward> rewards;
  // Stays -1 if Awake never ran; otherwise 1 when target was already set at that time and 0 when
  // it was empty.
  int awakeSawTarget = -1;
  void Awake() override { awakeSawTarget = target ? 1 : 0; }
};
// A key outside this list is an error, as the "cuont" case below shows. awakeSawTarget is left out
// because Awake sets it, not a file.
REFLECT(Holder, count, speed, on, text, offset, tint, mode, target, anchor, other, buttons, rewards);

class PrefabTest : public CoreFixture {};

// References are paths from the prefab's root, and "." is the root itself. Where the field holds a
// component, as with "other": "Form", the path names the object and the reference goes to that
// component on it.
const char* kPanel = R"({
  "name": "Panel",
  "components": [{"type": "Holder", "count": 3, "speed": 2.5, "on": true, "text": "开始", "offset": [1,2,3],
                  "tint": "#ff000080", "mode": 1, "target": "Form/Play", "anchor": ".", "other": "Form",
                  "buttons": ["Form/Play", "Form/Back"], "rewards": [{"coins": 50}, {"coins": 100, "weight": 0.5}]}],
  "children": [{"name": "Form", "components": [{"type": "Holder"}],
                "children": [{"name": "Play"}, {"name": "Back", "active": false}]}]
})";

TEST_F(PrefabTest, FieldsAndReferencesAreInPlaceBeforeAwake) {
  MakeAssets({{"UI/Panel.json", kPanel}});
  GameObject* g = Instantiate(Resources::Load("UI/Panel"));
  ASSERT_NE(g, nullptr);
  Holder* h = g->GetComponent<Holder>();
  EXPECT_EQ(h->count, 3);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->text, "开始");
  EXPECT_EQ(h->offset, Vector3(1, 2, 3));
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(h->tint.a, 0.5f, 0.01f);
  EXPECT_EQ(h->mode, Mode::Level);
  EXPECT_EQ(h->target->name(), "Play");
  EXPECT_EQ(h->anchor.get(), &g->transform());
  EXPECT_EQ(h->other->name(), "Form");
  ASSERT_EQ(h->buttons.size(), 2u);
  // An object that starts inactive can still be the target of a reference.
  EXPECT_FALSE(h->buttons[1]->activeSelf());
  ASSERT_EQ(h->rewards.size(), 2u);
  EXPECT_EQ(h->rewards[1].coins, 100);
  EXPECT_FLOAT_EQ(h->rewards[0].weight, 1.0f);
  // The target is a grandchild of the object that holds it, so the whole tree must be built and
  // its references set before the first Awake.
  EXPECT_EQ(h->awakeSawTarget, 1);
}

TEST_F(PrefabTest, CloneRemapsInternalReferencesAndSharesExternalOnes) {
  MakeAssets({{"UI/Panel.json", kPanel}});
  GameObject* outside = GameObject::Create("Outside");
  GameObject* g = Instantiate(Resources::Load("UI/Panel"));
  Holder* form = g->transform().Find("Form")->gameObject().GetComponent<Holder>();
  // Points one reference out of the tree and changes a count, both only on the live object. The
  // copy can have these values only if it is made from that object and not from the file.
  form->target = Ref<GameObject>(outside);
  form->count = 9;
  GameObject* copy = Instantiate(*g);
  ASSERT_NE(copy, nullptr);
  Holder* h = copy->GetComponent<Holder>();
  // The root's target lies inside the cloned tree, so it must be the copy's own "Play" and not the
  // original's.
  EXPECT_EQ(h->target.get(), &copy->transform().Find("Form/Play")->gameObject());
  Holder* copyForm = copy->transform().Find("Form")->gameObject().GetComponent<Holder>();
  EXPECT_EQ(copyForm->target.get(), outside);
  EXPECT_EQ(copyForm->count, 9);
}

TEST_F(PrefabTest, NestedPrefabKeepsItsOwnPaths) {
  // The child entry overrides the nested prefab's name and position. Paths inside the Panel still
  // start at the Panel's root, while those in the Screen start at the Screen's and so go through
  // "Inner".
  MakeAssets({{"UI/Panel.json", kPanel},
              {"UI/Screen.json", R"({"name":"Screen","children":[{"prefab":"UI/Panel","name":"Inner","position":[5,0,0]}],
                                     "components":[{"type":"Holder","target":"Inner/Form/Play"}]})"}});
  GameObject* g = Instantiate(Resources::Load("UI/Screen"));
  ASSERT_NE(g, nullptr);
  Transform* inner = g->transform().Find("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->localPosition(), Vector3(5, 0, 0));
  EXPECT_EQ(inner->gameObject().GetComponent<Holder>()->target->name(), "Play");
  EXPECT_EQ(g->GetComponent<Holder>()->target->name(), "Play");
}

struct BadCase {
  const char* json;
  const char* fragment;  // the message must say this
};

TEST_F(PrefabTest, BadFilesFailWithFileAndPath) {
  // The fragments also fix how a message locates the fault: "B · Holder.count" gives object,
  // component and field. An object whose name could not be read appears as "?".
  std::vector<BadCase> cases = {
      {R"({"name":"A","components":[{"type":"Nope"}]})", "unknown component type \"Nope\""},
      {R"({"name":"A","components":[{"type":"Holder","cuont":1}]})", "unknown field \"cuont\""},
      {R"({"name":"A","children":[{"name":"B","components":[{"type":"Holder","count":"three"}]}]})",
       "B · Holder.count: expected an integer"},
      {R"({"name":"A","components":[{"type":"Holder","target":"Missing/Child"}]})", "names no object"},
      {R"({"name":"A","components":[{"type":"Holder","other":"."}],"extra":1})", "unknown key \"extra\""},
      {R"({"name":"A","components":[{"type":"Holder","offset":[1,2]}]})", "expected an array of 3 numbers"},
      {R"({"name":"A","children":[{"prefab":"UI/Absent"}]})", "UI/Absent"},
      {R"(not json)", "not valid JSON"},
      {R"({"name":5})", "\"name\" must be a string"},
      {R"({"name":"A","children":[{"name":["B"]}]})", "?: \"name\" must be a string"},
  };
  for (auto& c : cases) {
    MakeAssets({{"UI/Bad.json", c.json}});
    std::string error;
    auto p = Resources::TryLoad("UI/Bad", &error);
    EXPECT_EQ(p, nullptr) << c.json;
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    // Holds for files that fail late too, such as a bad reference, which can only be found once
    // objects are known. The test makes no objects of its own, so the list must be empty.
    EXPECT_TRUE(Objects::All().empty()) << "a failed load leaves nothing behind: " << c.json;
  }
}

TEST_F(PrefabTest, PrefabsThatHoldThemselvesAreRefused) {
  // The first prefab holds itself directly. The second loop goes through another file and an
  // ordinary child object, so comparing a prefab with its immediate parent would not find it.
  const std::map<std::string, std::string> loops[] = {
      {{"UI/Bad.json", R"({"name":"A","children":[{"prefab":"UI/Bad"}]})"}},
      {{"UI/Bad.json", R"({"name":"A","children":[{"prefab":"UI/Other"}]})"},
       {"UI/Other.json", R"({"name":"B","children":[{"name":"C","children":[{"prefab":"UI/Bad"}]}]})"}},
  };
  for (const auto& files : loops) {
    MakeAssets(files);
    std::string error;
    EXPECT_EQ(Resources::TryLoad("UI/Bad", &error), nullptr) << files.begin()->second;
    EXPECT_NE(error.find("prefabs hold each other in a loop"), std::string::npos) << error;
    EXPECT_TRUE(Objects::All().empty());
  }
  // A chain deeper than any template needs, without a loop, ends too.
  std::map<std::string, std::string> chain;
  // P0 to P39 each hold the next one and P40 ends the chain. No file repeats, so only the depth
  // bound of 16 can stop this load.
  for (int i = 0; i < 40; ++i)
    chain["UI/P" + std::to_string(i) + ".json"] =
        R"({"name":"N","children":[{"prefab":"UI/P)" + std::to_string(i + 1) + R"("}]})";
  chain["UI/P40.json"] = R"({"name":"End"})";
  MakeAssets(chain);
  std::string error;
  EXPECT_EQ(Resources::TryLoad("UI/P0", &error), nullptr);
  EXPECT_NE(error.find("nest more than 16 deep"), std::string::npos) << error;
  // The loop check must look only at the prefabs being loaded above the current one. If it
  // remembered every prefab met so far, the second "UI/One" would be refused.
  MakeAssets({{"UI/Two.json", R"({"name":"T","children":[{"prefab":"UI/One"},{"prefab":"UI/One"}]})"},
              {"UI/One.json", R"({"name":"O"})"}});
  EXPECT_NE(Resources::TryLoad("UI/Two", &error), nullptr) << "the same prefab twice side by side is no loop: " << error;
}

TEST_F(PrefabTest, ResourcePathsNeverLeaveTheResourceFolder) {
  MakeAssets({{"UI/Panel.json", kPanel}});
  // An empty result means refused. "UI/../../x" starts inside the folder and climbs out of it, so
  // checking only the start of a path would not be enough.
  for (const char* bad : {"../secret", "UI/../../x", "/etc/passwd", ""}) EXPECT_EQ(Resources::FullPath(bad, ".json"), "") << bad;
  EXPECT_EQ(Resources::Load("../UI/Panel"), nullptr);
}

}  // namespace
}  // namespace engine
