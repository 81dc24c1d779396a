// UI figures: one frame of a 300-widget interface on the CPU — layout of every canvas, then the draw list
// (geometry and batches, glyphs from the atlas), without the GL upload. Budget: 2 ms a frame.
// Also printed: a frame that runs the widgets' own Update (colour fades, slider bars) through the Runtime.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;
using namespace engine::ui;

GameObject* Rect(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name, true);
  go->transform().SetParent(&parent->transform(), false);
  go->rectTransform()->anchoredPosition = pos;
  go->rectTransform()->sizeDelta = size;
  return go;
}

/// 60 cards of five widgets each: a rounded card with a shadow, a caption, a sliced button with its label and a
/// radial fill — the mix of a shop or level panel.
GameObject* BuildUi() {
  GameObject* canvas = GameObject::Create("Canvas", true);
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  auto pill = Sprite::Create(32, 16, std::vector<uint8_t>(32 * 16 * 4, 255));
  pill->border = {8, 0, 8, 0};
  for (int i = 0; i < 60; ++i) {
    float x = -560.0f + (i % 10) * 124.0f, y = 280.0f - (i / 10) * 110.0f;
    GameObject* card = Rect("Card " + std::to_string(i), canvas, {x, y}, {116, 100});
    auto* bg = card->AddComponent<Image>();
    bg->shape = ImageShape::Rounded;
    bg->shadow = true;
    auto* caption = Rect("Caption", card, {0, 32}, {108, 28})->AddComponent<Text>();
    caption->text = i % 2 ? "第 " + std::to_string(i) + " 关" : "Level " + std::to_string(i);
    caption->fontSize = 18;
    caption->alignment = TextAnchor::MiddleCenter;
    GameObject* btn = Rect("Buy", card, {0, -30}, {96, 32});
    auto* img = btn->AddComponent<Image>();
    img->sprite = pill;
    img->imageType = ImageType::Sliced;
    btn->AddComponent<Button>();
    auto* label = Rect("Label", btn, {0, 0}, {96, 32})->AddComponent<Text>();
    label->text = i % 3 ? "购买 Buy" : "开始 Play";
    label->fontSize = 16;
    label->alignment = TextAnchor::MiddleCenter;
    label->bold = true;
    auto* ring = Rect("Timer", card, {0, 2}, {28, 28})->AddComponent<Image>();
    ring->shape = ImageShape::Circle;
    ring->imageType = ImageType::Filled;
    ring->fillAmount = (i % 8 + 1) / 8.0f;
  }
  return canvas;
}

void BM_UiLayoutAndBatch300Widgets(benchmark::State& state) {
  Debug::SetWriteLogFile(false);
  Runtime rt;
  Input::SetScreenSize({1280, 720});
  BuildUi();
  UITree tree;
  UIDrawList list;
  tree.Build();
  BuildDrawList(tree, list);  // warm the glyph cache: a steady frame rasterises nothing
  for (auto _ : state) {
    tree.Build();
    BuildDrawList(tree, list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.counters["budget_ms"] = 2.0;
  state.counters["nodes"] = static_cast<double>(tree.nodes().size());
  state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_UiLayoutAndBatch300Widgets)->Unit(benchmark::kMillisecond);

void BM_UiFrameWithEventsAndUpdates300Widgets(benchmark::State& state) {
  Debug::SetWriteLogFile(false);
  Runtime rt;
  Input::SetScreenSize({1280, 720});
  BuildUi();
  UITree tree;
  UIDrawList list;
  rt.RunFrame(1.0 / 60);
  for (auto _ : state) {
    rt.RunFrame(1.0 / 60);  // event system layout, hover test, Selectable updates
    tree.Build();           // what the renderer does at step 7, minus GL
    BuildDrawList(tree, list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.counters["budget_ms"] = 2.0;
}
BENCHMARK(BM_UiFrameWithEventsAndUpdates300Widgets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("UI budget: a 300-widget frame (layout + batching) within 2 ms of CPU time\n");
  return 0;
}
