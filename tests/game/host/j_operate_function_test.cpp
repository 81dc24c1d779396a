// The operations receiver: the host's "callAcceptOperate" places one carrier per accepted operation, by exact name.
#include "game/host/j_operate_function.h"

#include "game/host/j_operate.h"
#include "tests/game/host/host_fixture.h"

namespace game::testing {
namespace {

/// Stands in for the carrier's opener: counts its starts.
class ProbeOpener : public engine::Component {
 public:
  // Shared by all instances, because the probes that start sit on carriers made later, to which
  // the tests hold no pointer; SetUp resets the count.
  static inline int starts = 0;
  void Start() override { ++starts; }
};
REFLECT(ProbeOpener);

class JOperateFunctionTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ProbeOpener::starts = 0;
    engine::GameObject* root = engine::GameObject::Create("JOperateFunction");
    for (const char* name : {"LBR", "RP"}) {
      engine::GameObject* carrier = engine::GameObject::Create(name);
      carrier->transform().SetParent(&root->transform(), false);
      carrier->tag(std::string(name) == "RP" ? "FD" : "FDY");
      carrier->AddComponent<ProbeOpener>();
      // Switched off before the first frame, so a template's own probe does not start and the tag
      // lookup does not count it.
      carrier->SetActive(false);
    }
    receiverFn = root->AddComponent<JOperateFunction>();
    receiverFn->LBR = &root->transform().Find("LBR")->gameObject();
    receiverFn->RP = &root->transform().Find("RP")->gameObject();
    Frame();
  }
  /// Live carriers with this tag (the templates are switched off).
  static size_t Carriers(const char* tag) { return engine::Objects::FindGameObjectsWithTag(tag).size(); }
  JOperateFunction* receiverFn = nullptr;
};

TEST_F(JOperateFunctionTest, EachAcceptedOperationAddsACarrierThatStartsOnce) {
  // Answer runs the frame that places the carrier, and the extra Frame below gives it time to
  // start. Two answers therefore make two FD carriers and two starts.
  Answer("callAcceptOperate", JOperate::RP);
  Answer("callAcceptOperate", JOperate::RP);
  Frame();
  EXPECT_EQ(Carriers("FD"), 2u);
  EXPECT_EQ(Carriers("FDY"), 0u);
  EXPECT_EQ(ProbeOpener::starts, 2);
  for (auto* c : engine::Objects::FindGameObjectsWithTag("FD")) EXPECT_EQ(c->transform().parent(), &receiverFn->transform());
  Frame();
  EXPECT_EQ(ProbeOpener::starts, 2);  // a carrier opens once

  Answer("callAcceptOperate", JOperate::LBR);
  Frame();
  EXPECT_EQ(Carriers("FDY"), 1u);
  EXPECT_EQ(ProbeOpener::starts, 3);
  // The templates stay as they were.
  EXPECT_FALSE(receiverFn->LBR->activeSelf());
  EXPECT_FALSE(receiverFn->RP->activeSelf());
}

TEST_F(JOperateFunctionTest, NamesMatchExactlyAndAnUnsetTemplateIsIgnored) {
  // Near misses in case, spacing and content: "RP" is the field's name, not the operation's text,
  // and must not match either.
  for (const char* name : {"lucky bag rain", "Random Props", "RP", "", " Random props"}) {
    SCOPED_TRACE(name);
    Answer("callAcceptOperate", name);
    Frame();
  }
  EXPECT_EQ(Carriers("FD") + Carriers("FDY"), 0u);
  // With the template empty, even the right name must place nothing.
  receiverFn->RP = {};
  Answer("callAcceptOperate", JOperate::RP);
  Frame();
  EXPECT_EQ(Carriers("FD"), 0u);
}

TEST_F(JOperateFunctionTest, OperationsGoToTheReceiverOfTheSceneThatIsUp) {
  // An answer that arrives while the receiver is off is dropped, not kept: after switching it on,
  // one new answer brings the count to 1, not 2.
  receiverFn->gameObject().SetActive(false);
  Answer("callAcceptOperate", JOperate::RP);
  Frame();
  EXPECT_EQ(ProbeOpener::starts, 0);  // no receiver live: ignored
  receiverFn->gameObject().SetActive(true);
  Answer("callAcceptOperate", JOperate::RP);
  Frame();
  EXPECT_EQ(ProbeOpener::starts, 1);
}

}  // namespace
}  // namespace game::testing
