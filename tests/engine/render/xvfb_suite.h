// A test suite that draws on a private Xvfb of its own: started before the suite's first test, stopped after its
// last; every test skips, with the reason, where no server comes up.
//
//   class SkyTest : public testing::XvfbSuite<320, 180> {};
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"
#include "tests/engine/render/xvfb_session.h"

namespace engine::testing {

template <int Width, int Height>
class XvfbSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    xvfb_ = XvfbSession::Start(Width, Height, &why_).release();
    if (xvfb_) xvfb_->UseInThisProcess();
  }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
  }
  void SetUp() override {
    if (!xvfb_) GTEST_SKIP() << why_;
  }

  static inline XvfbSession* xvfb_ = nullptr;
  static inline std::string why_;
};

}  // namespace engine::testing
