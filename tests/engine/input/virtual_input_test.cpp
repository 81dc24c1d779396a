// On-screen controls: axes summed into the Input facade, and button edges that last exactly one frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/virtual_input.h"

namespace engine {
namespace {

class VirtualInputTest : public ::testing::Test {
 protected:
  // Held by pointer so that a test can end the runtime early; the reset in TearDown then does
  // nothing.
  std::unique_ptr<Runtime> rt;
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    // Input is reached through static calls, so a key still down at the end of one test, such as A
    // in the first one below, would otherwise count in the next.
    Input::Reset();
    rt = std::make_unique<Runtime>();
  }
  void TearDown() override {
    rt.reset();
    Input::Reset();
  }
};

TEST_F(VirtualInputTest, AxesAddToKeysAndSticksInTheFacade) {
  VirtualInput::SetAxis("Horizontal", 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
  Input::SetKey(KeyCode::D, true);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);  // clamped
  Input::SetKey(KeyCode::D, false);
  Input::SetKey(KeyCode::A, true);
  // A counts as -1 and the on-screen 0.5 still stands, so the sum is 0.5 - 1 = -0.5. The clamping
  // above did not alter the stored value.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(VirtualInputTest, SeveralControlsOnOneAxisSumAndRelease) {
  // Each named control keeps its own share of the axis: -1 and 1 cancel out, and setting "right"
  // to 0 releases that share alone, leaving -1.
  VirtualInput::SetAxis("Horizontal", "left", -1);
  VirtualInput::SetAxis("Horizontal", "right", 1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  VirtualInput::SetAxis("Horizontal", "right", 0);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  VirtualInput::SetAxis("Horizontal", "tilt", -0.5f);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), -1.0f);  // -1.5 clamped
  VirtualInput::SetAxis("Vertical", "pedal", 7);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1.0f);
  VirtualInput::Reset();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(VirtualInputTest, TheSmoothedAxisEasesTowardsTheOnScreenValue) {
  VirtualInput::SetAxis("Vertical", 1);
  // 0.125 s at 3 units a second gives 0.375. The next 0.5 s could add 1.5, but the value stops at
  // its target of 1.
  rt->RunFrame(0.125);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.375f, 1e-5f);  // 3 units a second
  rt->RunFrame(0.5);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

TEST_F(VirtualInputTest, AnEndedRuntimeTakesItsAxesBack) {
  VirtualInput::SetAxis("Horizontal", 1);
  // The facade stays callable with no runtime alive and must then read 0, not the last value set.
  rt.reset();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

// Presses a button in its Update; a second component, updated after it, reads it in the same frame.
struct Presser : Component {
  // Set by the test between frames and cleared by the next Update, so each request makes a single
  // SetButton call inside a frame.
  bool press = false, release = false;
  void Update() override {
    if (press) VirtualInput::SetButton("Brake", true);
    if (release) VirtualInput::SetButton("Brake", false);
    press = release = false;
  }
};
// Notes the frame numbers in which each query was true, so a lasting or repeated edge shows up as
// an extra entry.
struct Reader : Component {
  std::vector<int> downs, ups, helds;
  void Update() override {
    if (VirtualInput::GetButtonDown("Brake")) downs.push_back(Time::frameCount());
    if (VirtualInput::GetButtonUp("Brake")) ups.push_back(Time::frameCount());
    if (VirtualInput::GetButton("Brake")) helds.push_back(Time::frameCount());
  }
};

TEST_F(VirtualInputTest, ButtonEdgesLastOneFrame) {
  GameObject* g = GameObject::Create("Controls");
  auto* presser = g->AddComponent<Presser>();
  auto* reader = g->AddComponent<Reader>();
  rt->RunFrame(0.016);  // Start
  presser->press = true;
  rt->RunFrame(0.016);  // frame 2: pressed in Update, read by the reader the same frame
  // Frame 3: the button is still held, but its down edge must be gone.
  rt->RunFrame(0.016);
  VirtualInput::SetButton("Brake", false);  // between frames: the up edge belongs to frame 4
  rt->RunFrame(0.016);
  // Frame 5 is there to show that the up edge does not come again.
  rt->RunFrame(0.016);
  EXPECT_EQ(reader->downs, (std::vector<int>{2}));
  EXPECT_EQ(reader->helds, (std::vector<int>{2, 3}));
  EXPECT_EQ(reader->ups, (std::vector<int>{4}));
  EXPECT_FALSE(VirtualInput::GetButton("Brake"));
  // A button nobody has set reads as not pressed.
  EXPECT_FALSE(VirtualInput::GetButtonDown("Nothing"));
}

}  // namespace
}  // namespace engine
