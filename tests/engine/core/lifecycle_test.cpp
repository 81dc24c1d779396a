// Callback order of the object model, recorded by probe components against the frame order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "tests/engine/core/core_fixture.h"

namespace engine {
namespace {

// Shared by every probe below and compared whole by most tests. It is global and outlives each
// test, so SetUp empties it.
std::vector<std::string> g_log;

class Probe : public Component {
 public:
  // Read at the moment of each callback, so a label set after AddComponent shows only in later
  // entries.
  std::string label = "p";
  void Awake() override { g_log.push_back(label + ".Awake"); }
  void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
  void Start() override { g_log.push_back(label + ".Start"); }
  void Update() override { g_log.push_back(label + ".Update"); }
  void LateUpdate() override { g_log.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
};
// Makes the type known by name and its label settable from JSON, which Spawner and the scene file
// in SceneLoadKeepsSurvivorsAndFiresEvent both use.
REFLECT(Probe, label);

// Spawns a prefab from inside Update: the new object's Awake runs before Instantiate returns, its Start next frame.
class Spawner : public Component {
 public:
  // Without this flag a new child would be spawned on every frame.
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    g_log.push_back("spawn.begin");
    Json node = {{"name", "Child"}, {"components", {{{"type", "Probe"}, {"label", "c"}}}}};
    // The label comes from the node and is set before Awake, so the log reads "c.Awake" and not
    // "p.Awake" as it does for probes added from code.
    InstantiateNode(node, "test", nullptr, false);
    g_log.push_back("spawn.end");
  }
};
REFLECT(Spawner, done);

// Per-frame hooks declared at different places of the class tree.
class FixedOnly : public Component {
 public:
  void FixedUpdate() override { g_log.push_back("fixed.FixedUpdate"); }
};
REFLECT(FixedOnly);
class InheritsProbe : public Probe {};  // declares nothing itself: the hooks come from Probe
REFLECT_DERIVED(InheritsProbe, Probe);
class NoHooks : public Component {
 public:
  // Start is not a per-frame hook, so this type has an empty hook mask although it overrides a
  // callback.
  void Start() override { g_log.push_back("none.Start"); }
};

class LifecycleTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    g_log.clear();
  }
 public:
  // Deactivates the object before adding the probe, because Awake runs inside AddComponent on an
  // active object. Public because the OrderTable lambdas call it through a LifecycleTest
  // reference, which protected access would not allow from the derived test class.
  Probe* Make(const std::string& label, bool active = true) {
    GameObject* g = GameObject::Create(label);
    if (!active) g->SetActive(false);
    Probe* p = g->AddComponent<Probe>();
    p->label = label;
    return p;
  }
};

// The act drives a Runtime, and the expected list must equal the whole log, so an extra callback
// fails a case just as a missing one does.
struct OrderCase {
  const char* name;
  std::function<void(LifecycleTest&, Runtime&)> act;
  std::vector<std::string> expected;
};

TEST_F(LifecycleTest, OrderTable) {
  // Labels are assigned after AddComponent, so Awake/OnEnable of code-added probes log the default label "p".
  std::vector<OrderCase> cases = {
      {"created active: Awake and OnEnable at once, Start before the first Update of the next frame",
       [](LifecycleTest& t, Runtime& rt) {
         t.Make("a");
         g_log.push_back("frame");
         rt.RunFrame(0.016);
       },
       {"p.Awake", "p.OnEnable", "frame", "a.Start", "a.Update", "a.LateUpdate"}},
      {"created inactive: nothing until activated",
       [](LifecycleTest& t, Runtime& rt) {
         // The label is set while the object is still inactive, so Awake already logs "b" when
         // activation finally runs it.
         Probe* p = t.Make("b", false);
         rt.RunFrame(0.016);
         g_log.push_back("activate");
         p->gameObject().SetActive(true);
         rt.RunFrame(0.016);
       },
       {"activate", "b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}},
      {"parent deactivated: the child is disabled, then enabled again without a second Awake or Start",
       [](LifecycleTest& t, Runtime& rt) {
         GameObject* parent = GameObject::Create("parent");
         Probe* child = t.Make("c");
         child->transform().SetParent(&parent->transform());
         rt.RunFrame(0.016);
         // Drops the callbacks of creation and the first frame, so a second Awake or Start would
         // stand out. Of the two frames that follow, only the one with the parent active logs an
         // Update.
         g_log.clear();
         parent->SetActive(false);
         rt.RunFrame(0.016);
         parent->SetActive(true);
         rt.RunFrame(0.016);
       },
       {"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}},
      {"destroy requested: no more updates, OnDisable and OnDestroy at the end of the frame",
       [](LifecycleTest& t, Runtime& rt) {
         Probe* p = t.Make("d");
         rt.RunFrame(0.016);
         g_log.clear();
         // The first frame after the request must log no Update and carry out the destruction; the
         // second shows that nothing runs again afterwards.
         Destroy(&p->gameObject());
         rt.RunFrame(0.016);
         rt.RunFrame(0.016);
       },
       {"d.OnDisable", "d.OnDestroy"}},
      {"prefab instantiated in the middle of an Update",
       [](LifecycleTest&, Runtime& rt) {
         GameObject::Create("spawner")->AddComponent<Spawner>();
         // The first frame spawns the child and must not start it; the second gives it Start,
         // Update and LateUpdate.
         rt.RunFrame(0.016);
         rt.RunFrame(0.016);
       },
       {"spawn.begin", "c.Awake", "c.OnEnable", "spawn.end", "c.Start", "c.Update", "c.LateUpdate"}},
  };
  for (auto& c : cases) {
    // Each case gets its own Runtime, which hides the fixture's rt inside the loop. The log is
    // cleared after it is made because the previous case's Runtime has been destroyed by then, and
    // anything logged on the way must not count here.
    Runtime rt;
    g_log.clear();
    c.act(*this, rt);
    EXPECT_EQ(g_log, c.expected) << c.name;
  }
}

TEST_F(LifecycleTest, HooksAreThoseTheTypeDeclaresWhereverTheyAreDeclared) {
  using H = ComponentHooks;
  // The result is a bit mask of the per-frame hooks a type overrides. Component declares them all
  // itself but overrides none, so its mask is 0, and Probe's Awake, Start and the like add no
  // bits.
  EXPECT_EQ(H::Of<Component>(), 0);
  EXPECT_EQ(H::Of<NoHooks>(), 0);
  EXPECT_EQ(H::Of<FixedOnly>(), H::kFixedUpdate);
  EXPECT_EQ(H::Of<Probe>(), H::kUpdate | H::kLateUpdate);
  EXPECT_EQ(H::Of<InheritsProbe>(), H::kUpdate | H::kLateUpdate);
}

TEST_F(LifecycleTest, HooksRunForComponentsMadeEveryWay) {
  // By type, by name (as a scene file makes them), and handed over already built (no type known: every hook).
  GameObject* g = GameObject::Create("g");
  g->AddComponent<FixedOnly>();
  // AddComponentByName returns the component through a base type; the cast holds because
  // InheritsProbe derives from Probe.
  static_cast<Probe*>(g->AddComponentByName("InheritsProbe"))->label = "named";
  auto built = std::make_unique<InheritsProbe>();
  // Labelled before the move, since the unique_ptr is empty once AddComponent has taken it.
  built->label = "built";
  g->AddComponent(std::move(built));
  g->AddComponent<NoHooks>();
  // Gets the Start callbacks, "none.Start" among them, out of the way. The next frame of 0.02 s is
  // then expected to hold exactly one FixedUpdate.
  rt->RunFrame(0.02);
  g_log.clear();
  rt->RunFrame(0.02);
  // Every Update comes before the first LateUpdate, and within each phase the components run in
  // the order they were added.
  EXPECT_EQ(g_log, (std::vector<std::string>{"fixed.FixedUpdate", "named.Update", "built.Update",
                                             "named.LateUpdate", "built.LateUpdate"}));
  // Destroyed components leave every hook list.
  Destroy(g->GetComponent<FixedOnly>());
  // Destruction takes effect at the end of a frame, so this one passes before the log is cleared
  // and checked.
  rt->RunFrame(0.02);
  g_log.clear();
  rt->RunFrame(0.02);
  EXPECT_EQ(g_log, (std::vector<std::string>{"named.Update", "built.Update", "named.LateUpdate",
                                             "built.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeStartsNextFrame) {
  Probe* a = Make("a");
  rt->RunFrame(0.016);
  g_log.clear();
  Probe* late = a->gameObject().AddComponent<Probe>();
  late->label = "late";
  rt->RunFrame(0.016);
  // The new component's Start comes before the Update of the older one: pending Starts run ahead
  // of the whole Update phase, not just ahead of their own Update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "late.Start", "a.Update", "late.Update",
                                             "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyAndChildrenGoWithParent) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform().SetParent(&parent->transform());
  // Only the parent is destroyed below, so rc and rt2 show that the child object and its Transform
  // go with it. Here rt2 is a Ref, not a second Runtime.
  Ref<GameObject> rp(parent), rc(child);
  Ref<Transform> rt2(&child->transform());
  Destroy(parent);
  EXPECT_TRUE(rp) << "destroy takes effect at the end of the frame";
  rt->RunFrame(0.016);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rt2);
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndFiresEvent) {
  // The order in build.json sets the build index, so One is 0 and Two is 1. That is why the event
  // is expected to report "Two#1".
  auto dir = MakeAssets({{"scenes/build.json", R"({"scenes":["One","Two"]})"},
                         {"scenes/One.json", R"({"name":"One","objects":[{"name":"Old"}]})"},
                         {"scenes/Two.json",
                          R"({"name":"Two","objects":[{"name":"New","children":[{"name":"Kid"}]},
                              {"name":"Other","components":[{"type":"Probe","label":"o"}]}]})"}});
  ASSERT_TRUE(SceneManager::LoadScene(0));
  // The load is carried out at the end of this frame; before it, "Old" could not be found.
  rt->RunFrame(0.016);
  ASSERT_NE(Objects::Find("Old"), nullptr);
  GameObject* keep = GameObject::Create("Keeper");
  DontDestroyOnLoad(keep);
  std::vector<std::string> loaded;
  int id = SceneManager::AddSceneLoaded([&](const Scene& s) { loaded.push_back(s.name + "#" + std::to_string(s.buildIndex)); });
  ASSERT_TRUE(SceneManager::LoadScene("Two"));
  EXPECT_NE(Objects::Find("Old"), nullptr) << "a load takes effect at the end of the frame";
  rt->RunFrame(0.016);
  // The handler holds a reference to the local vector, so it is removed before that vector goes
  // out of scope.
  SceneManager::RemoveSceneLoaded(id);
  EXPECT_EQ(Objects::Find("Old"), nullptr);
  EXPECT_NE(Objects::Find("Keeper"), nullptr);
  EXPECT_NE(Objects::Find("New/Kid"), nullptr);
  EXPECT_EQ(loaded, std::vector<std::string>{"Two#1"});
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
  // Scene One has no probes, so the first log entry must come from "Other" in scene Two, under the
  // label its file gives.
  EXPECT_EQ(g_log.front(), "o.Awake") << "scene objects are awake before the scene-loaded event";
}

TEST_F(LifecycleTest, MessagesQueuedDuringDeliveryWaitForNextFrame) {
  GameObject* g = GameObject::Create("ClientIdeMessage");
  Component* c = g->AddComponent<Probe>();
  std::vector<std::string> got;
  c->RegisterMessage("callMsg", [&](const std::string& s) {
    got.push_back(s);
    // Answers only "first", so the exchange ends after one reply. Delivering the reply in the same
    // frame would put both strings in the first check.
    if (s == "first") rt->SendMessage("ClientIdeMessage", "callMsg", "second");
  });
  rt->SendMessage("ClientIdeMessage", "callMsg", "first");
  rt->RunFrame(0.016);
  EXPECT_EQ(got, std::vector<std::string>{"first"});
  rt->RunFrame(0.016);
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

class Thrower : public Component {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};
REFLECT(Thrower);

TEST_F(LifecycleTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
  GameObject::Create("bad")->AddComponent<Thrower>();
  Make("good");
  // Must exist before the frame runs, so that the failure logged during it is captured.
  Debug::Capture log;
  rt->RunFrame(0.016);
  EXPECT_TRUE(log.Contains("Update of bad failed: boom"));
  // The throwing object was made first, and the probe after it still gets its Update in the same
  // frame.
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "good.Update"), g_log.end());
}

}  // namespace
}  // namespace engine
