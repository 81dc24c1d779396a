// Engine core figures: a frame over many updating objects, and instantiating a large prefab.
// Budgets (on this machine, -O2): 10,000 objects with one updating component each ≤ 1 ms a frame;
// a 200-object prefab ≤ 2 ms to instantiate.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/core.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * engine::Time::deltaTime(); }
};
REFLECT(Spinner, angle);

void BM_FrameOver10kObjects(benchmark::State& state) {
  engine::Debug::SetWriteLogFile(false);
  engine::Runtime rt;
  for (int i = 0; i < 10000; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
  rt.RunFrame(1.0 / 60);  // Start for all
  for (auto _ : state) rt.RunFrame(1.0 / 60);
  state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_FrameOver10kObjects)->Unit(benchmark::kMillisecond);

engine::Json MakeTree(int count) {
  engine::Json root = {{"name", "Root"}, {"children", engine::Json::array()}};
  for (int i = 0; i < count - 1; ++i)
    root["children"].push_back({{"name", "Child" + std::to_string(i)},
                                {"position", {i * 1.0f, 0.0f, 0.0f}},
                                {"components", {{{"type", "Spinner"}, {"angle", 1.0f * i}}}}});
  return root;
}

void BM_Instantiate200ObjectPrefab(benchmark::State& state) {
  engine::Debug::SetWriteLogFile(false);
  engine::Runtime rt;
  engine::Prefab prefab("bench/Tree", "(bench)", MakeTree(200));
  for (auto _ : state) {
    engine::GameObject* g = engine::Instantiate(prefab);
    benchmark::DoNotOptimize(g);
    state.PauseTiming();
    rt.Clear();
    state.ResumeTiming();
  }
  state.counters["budget_ms"] = 2.0;
}
BENCHMARK(BM_Instantiate200ObjectPrefab)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
