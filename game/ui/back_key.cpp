/*
 * Polls the back key every frame and gives a press to the advert card or, failing that, to the
 * front panel, by invoking that panel's own button callback. Press returns true only once
 * something took the key; it then records the frame number, which TookThisFrame compares, and uses
 * up the engine's press. A false return leaves both untouched, so another reader can still act on
 * the key.
 */
#include "game/ui/back_key.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "game/host/ad_canvas_info.h"
#include "game/ui/ui_manager.h"

namespace game {

REFLECT(BackKey);

namespace {

// HidePanel stores the callback, and it stays set while the drop-out plays.
bool Closing(const BasePanel& p) { return static_cast<bool>(p.hideCellBack); }

// Where a panel stands in the drawing order: its sibling index under the canvas.
int Depth(const BasePanel& p) {
  // Climbs to the ancestor directly under the canvas, since sibling indices compare only between
  // children of one parent.
  const engine::Transform* t = &p.transform();
  while (t->parent() && t->parent() != UIManager::Instance().canvasTrans.get()) t = t->parent();
  return t->GetSiblingIndex();
}

// Depth-first, parent before children. A hidden or non-interactable match is passed over and the
// search goes on below it.
engine::ui::Button* FindButton(engine::Transform& t, const char* name) {
  if (t.gameObject().name() == name && t.gameObject().activeInHierarchy())
    if (auto* b = t.gameObject().GetComponent<engine::ui::Button>(); b && b->isActiveAndEnabled() && b->IsInteractable())
      return b;
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* b = FindButton(*t.GetChild(i), name)) return b;
  return nullptr;
}

}  // namespace

void BackKey::Update() {
  if (engine::Input::GetBackDown()) Press();
}

BasePanel* BackKey::TopPanel() {
  BasePanel* top = nullptr;
  int best = -1;
  for (auto& [name, ref] : UIManager::Instance().panelDic) {
    BasePanel* p = ref.get();
    if (!p || !p->gameObject().activeInHierarchy() || Closing(*p)) continue;
    int d = Depth(*p);
    if (d > best) best = d, top = p;
  }
  return top;
}

engine::ui::Button* BackKey::WayOut(BasePanel& panel) {
  // The name order is the priority: the whole panel is searched for CloseBtn before NoBtn is
  // tried, wherever the two stand.
  for (const char* name : {"CloseBtn", "NoBtn", "OkBtn", "GetBtn"})
    if (auto* b = FindButton(panel.transform(), name)) return b;
  return nullptr;
}

namespace {
int tookFrame = -1;
}

bool BackKey::TookThisFrame() { return tookFrame == engine::Time::frameCount(); }

bool BackKey::Press() {
  // The advert card lies above every panel (its own canvas): it closes first, as its close button closes it.
  if (ADCanvasInfo* card = ADCanvasInfo::Live().get(); card && card->gameObject().activeInHierarchy() && card->shown()) {
    card->onNativeClose();
    tookFrame = engine::Time::frameCount();
    engine::Input::UseBackPress();
    return true;
  }
  BasePanel* top = TopPanel();
  if (!top) return false;
  const std::string& type = top->typeName();
  if (type == "GamePanel" || type == "PausePanel") return false;  // the run's own pause and resume
  if (type == "MainPanel") {
    if (!UIManager::Instance().ShowPanel("ExitPanel")) return false;
  } else if (engine::ui::Button* way = WayOut(*top)) {
    way->onClick.Invoke();
  } else {
    return false;
  }
  tookFrame = engine::Time::frameCount();
  engine::Input::UseBackPress();
  return true;
}

}  // namespace game
