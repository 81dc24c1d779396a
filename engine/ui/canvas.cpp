#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/stable_insertion_sort.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

REFLECT(Canvas, sortingOrder);
REFLECT(CanvasScaler, uiScaleMode, referenceResolution, matchWidthOrHeight, scaleFactor);

namespace {
std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> list;
  return list;
}
uint64_t nextSeq = 1;

Vector2 Screen() {
  Vector2 s = Input::screenSize();
  // A screen that was never sized (a test that forgot) lays out like the headless default.
  if (s.x <= 0 || s.y <= 0) s = {1280, 720};
  return s;
}
}  // namespace

void Canvas::Awake() {
  // Pointer events need the event system; it costs nothing without a pointer.
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->System<EventSystem>();
}

void Canvas::OnEnable() {
  enableSeq_ = nextSeq++;
  auto& reg = Registry();
  Ref<Canvas> self(this);
  if (std::find(reg.begin(), reg.end(), self) == reg.end()) reg.push_back(self);
  if (isRootCanvas()) ApplyScreenLayout();
}

void Canvas::OnDisable() {
  auto& reg = Registry();
  Ref<Canvas> self(this);
  std::erase_if(reg, [&](const Ref<Canvas>& r) { return !r || r == self; });
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if ((detail::KindsOf(*c) & detail::kCanvas) && c->enabled()) return false;
  return true;
}

float Canvas::scaleFactor() const {
  const CanvasScaler* s = Scaler();
  return s ? s->ComputeScale(Screen()) : 1.0f;
}

const CanvasScaler* Canvas::Scaler() const {
  // Asked every frame: the object's first scaler is remembered while it stays enabled (components are only ever
  // added after it, so it stays the first).
  if (CanvasScaler* s = scaler_.get(); s && s->enabled()) return s;
  scaler_.reset();
  bool first = true;
  for (auto* s : gameObject().GetComponents<CanvasScaler>()) {
    if (s->enabled()) {
      if (first) scaler_ = s;
      return s;
    }
    first = false;
  }
  return nullptr;
}

Affine2 Canvas::RootToScreen() const {
  Vector2 screen = Screen();
  float s = scaleFactor();
  Vector2 pivot = gameObject().rectTransform() ? gameObject().rectTransform()->pivot : Vector2{0, 0};
  return {s, 0, 0, s, pivot.x * screen.x, pivot.y * screen.y};
}

void Canvas::ApplyScreenLayout() {
  RectTransform* rt = gameObject().rectTransform();
  if (!rt) return;
  Vector2 screen = Screen();
  float s = scaleFactor();
  const Vector2 size = screen / s;
  // The root has no parent rectangle, so its anchored position is its position: put the lower-left corner at the
  // screen's origin.
  const Vector2 at{rt->pivot.x * screen.x, rt->pivot.y * screen.y};
  const Vector3 scale{s, s, 1};
  // Laid out every frame, and the same as last frame but when the screen or the scaler changed: then nothing is
  // written (bit for bit, so not even a zero changes its sign).
  const Vector3 had = rt->localScale();
  if (std::memcmp(&rt->sizeDelta, &size, sizeof size) == 0 && std::memcmp(&rt->anchoredPosition, &at, sizeof at) == 0 &&
      std::memcmp(&had, &scale, sizeof scale) == 0)
    return;
  rt->sizeDelta = size;
  rt->anchoredPosition = at;
  rt->localScale(scale);
}

std::vector<Canvas*> Canvas::RootCanvases() {
  auto& reg = Registry();
  std::erase_if(reg, [](const Ref<Canvas>& r) { return !r; });
  std::vector<Canvas*> out;
  for (auto& r : reg) {
    Canvas* c = r.get();
    if (c->isActiveAndEnabled() && !c->gameObject().destroyRequested() && c->isRootCanvas()) out.push_back(c);
  }
  StableInsertionSort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSequence() < b->enableSequence();
  });
  return out;
}

// ---- CanvasScaler ---------------------------------------------------------------------------------------------------
float CanvasScaler::ScaleFor(Vector2 screen, Vector2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  // Interpolating the logarithms treats doubling and halving alike: a screen twice as wide and half as tall as the
  // reference keeps scale 1 at match 0.5.
  float lw = std::log(screen.x / reference.x), lh = std::log(screen.y / reference.y);
  return std::exp(Mathf::Lerp(lw, lh, Mathf::Clamp01(match)));
}

float CanvasScaler::ComputeScale(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

void CanvasScaler::OnEnable() {
  if (auto* c = GetComponent<Canvas>(); c && c->isRootCanvas()) c->ApplyScreenLayout();
}

}  // namespace engine::ui

