// A fresh runtime with a 1280×720 screen for each render test (no window: the render world is plain data).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"

namespace engine {

class RenderFixture : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;

  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    rt = std::make_unique<Runtime>();
    Input::Reset();
    Input::SetScreenSize({1280, 720});
  }
  void TearDown() override { rt.reset(); }

  /// Runs one frame of `dt` seconds.
  void Frame(double dt = 1.0 / 60.0) { rt->RunFrame(dt); }
};

}  // namespace engine
