// Tween figures: one tween pass over 10,000 running tweens.
// Budget (on this machine, -O2): 10,000 running tweens ≤ 1 ms a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace {

// Plain float tweens through getters and setters, endless so that they keep running.
void BM_TweenPass10kFloats(benchmark::State& state) {
  engine::Debug::SetWriteLogFile(false);
  engine::Runtime rt;
  std::vector<float> values(10000);
  for (size_t i = 0; i < values.size(); ++i) {
    float* v = &values[i];
    engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * static_cast<float>(i))
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(static_cast<engine::Ease>(i % static_cast<int>(engine::Ease::Count)));
  }
  auto& m = rt.System<engine::TweenManager>();
  m.Update(1.0f / 60, 1.0f / 60);
  for (auto _ : state) m.Update(1.0f / 60, 1.0f / 60);
  benchmark::DoNotOptimize(values.data());
  state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_TweenPass10kFloats)->Unit(benchmark::kMillisecond);

// The UI's mix: transform shortcuts bound to live objects (a target check each), and sequences of them.
void BM_TweenPass10kOnTransforms(benchmark::State& state) {
  engine::Debug::SetWriteLogFile(false);
  engine::Runtime rt;
  for (int i = 0; i < 2500; ++i) {
    engine::Transform& t = engine::GameObject::Create("o")->transform();
    engine::DOScale(t, 1.5f, 0.4f).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
    engine::DOLocalMoveY(t, -1100.0f, 0.5f).SetEase(engine::Ease::OutQuint).SetLoops(-1, engine::LoopType::Yoyo);
    engine::Sequence s = engine::Sequence::Create();
    s.Append(engine::DOLocalRotate(t, {0, 0, 20}, 0.3f).SetEase(engine::Ease::Linear))
        .Join(engine::DOLocalMoveX(t, 10.0f, 0.3f))
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  auto& m = rt.System<engine::TweenManager>();
  m.Update(1.0f / 60, 1.0f / 60);
  for (auto _ : state) m.Update(1.0f / 60, 1.0f / 60);
  state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_TweenPass10kOnTransforms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
