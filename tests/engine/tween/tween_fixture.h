// A fresh runtime for each tween test, and frame helpers on exactly representable time steps.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class TweenFixture : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;

  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    rt = std::make_unique<Runtime>();
  }
  void TearDown() override { rt.reset(); }

  /// Runs `n` frames of `dt` real seconds (binary fractions keep the sums exact).
  void Frames(int n, double dt = 1.0 / 64.0) {
    for (int i = 0; i < n; ++i) rt->RunFrame(dt);
  }
  /// Tweens created now are first moved by the next frame: a zero-length frame starts them without moving time.
  void Settle() { rt->RunFrame(0.0); }
};

/// A float the tests tween through a getter and a setter, counting the setter calls.
struct Probe {
  float value = 0;
  int sets = 0;
  Tween To(float end, float duration) {
    return Tween::To([this] { return value; }, [this](float v) { value = v; ++sets; }, end, duration);
  }
};

}  // namespace engine
