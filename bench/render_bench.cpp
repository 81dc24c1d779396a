// The 3D pass under a private Xvfb with Mesa's software renderer at 1280×720 on four threads: the gallery's world
// plus 2,000 lit meshes (boxes, spheres and cylinders in eight colours), shadows on. Budget: median frame ≤ 16.7 ms
// (60 fps).
// The figure includes the whole frame (game update, culling, batching, GPU work finished with glFinish, swap).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/window_bench_support.h"
#include "engine/core/core.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace {

constexpr double kBudgetMs = 16.7;
// llvmpipe held to four threads, as on a four-core machine (unless the caller set another count). Mesa reads it
// when the first GL context is made.
const bool kFourThreads = ::setenv("LP_NUM_THREADS", "4", 0) == 0;

void AddFieldOfMeshes(int count) {
  static const char* kMeshes[] = {"box", "sphere", "cylinder"};
  static const engine::Color kColours[] = {
      engine::Color::FromHex("#ff5a5f"), engine::Color::FromHex("#ffd23f"), engine::Color::FromHex("#3d9df3"),
      engine::Color::FromHex("#2ec4b6"), engine::Color::FromHex("#9b5de5"), engine::Color::FromHex("#ff70a6"),
      engine::Color::FromHex("#80ed99"), engine::Color::FromHex("#ff8a1f")};
  engine::GameObject* root = engine::GameObject::Create("Field");
  const int columns = 50;
  for (int i = 0; i < count; ++i) {
    int col = i % columns, row = i / columns;
    engine::GameObject* g = engine::GameObject::Create("Piece");
    g->transform().SetParent(&root->transform(), false);
    g->transform().localPosition({(col - columns / 2) * 1.1f, 0.45f + (row % 3) * 0.3f, 6.0f + row * 2.0f});
    g->transform().localEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    g->transform().localScale({0.8f, 0.8f, 0.8f});
    g->AddComponent<engine::MeshFilter>()->mesh = kMeshes[i % 3];
    g->AddComponent<engine::MeshRenderer>()->material.color = kColours[(i / 3) % 8];
  }
}

void BM_GalleryPlus2000LitMeshes(benchmark::State& state) {
  const bool shadows = state.range(0) != 0;
  auto xvfb = bench::PrivateDisplay(state);
  if (!xvfb) return;
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::SetWriteLogFile(false);
  std::string error;
  auto window = engine::Window::Open(1280, 720, "Vaulter render benchmark", &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  window->SetVsync(false);
  {
    engine::Runtime rt;
    engine::RenderSystem& rs = rt.System<engine::RenderSystem>();
    if (!shadows) rs.SetShadowMapSize(0);
    if (!engine::Instantiate(engine::Resources::Load("Gallery/World3D"))) {
      state.SkipWithError("assets/Gallery/World3D.json did not load");
      return;
    }
    AddFieldOfMeshes(2000);
    // Shaders compiled, meshes uploaded, and the scenery settled (its shadows are then kept, see shadow_pass.cpp).
    bench::FrameTimer timer = bench::TimeFrames(state, *window, rt, 60, kBudgetMs);
    double cpuPerFrame = timer.CpuPerFrameMs();
    double median = timer.MedianMs();
    const auto& s = rs.stats();
    state.counters["ratio"] = median / kBudgetMs;
    state.counters["draws"] = s.drawCalls;
    state.counters["meshes"] = s.meshesDrawn;
    std::printf("render (%s, %dx MSAA): median frame %.2f ms against a %.1f ms budget (%.2f of it); %.1f ms of CPU "
                "over all threads per frame; %d draws for %d meshes (%d triangles), %d shadow draws for %d casters\n",
                shadows ? "shadows" : "no shadows", window->samples(), median, kBudgetMs, median / kBudgetMs,
                cpuPerFrame, s.drawCalls, s.meshesDrawn, s.triangles, s.shadowDrawCalls, s.shadowCasters);
  }
}
BENCHMARK(BM_GalleryPlus2000LitMeshes)->Arg(1)->Arg(0)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
