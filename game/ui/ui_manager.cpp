/*
 * Keeps one canvas and a dictionary of panels keyed by class name. Showing builds the template,
 * finds the named component on its root, registers it and starts it; hiding destroys and
 * unregisters the panel in the callback handed to it. The canvas and the entries are references
 * that can turn empty, so they are checked before use.
 */
#include "game/ui/ui_manager.h"

#include "game/ui/wallet_display.h"

#include "engine/ui/canvas.h"

namespace game {

using engine::Debug::LogError;

// The manager is a function-local static, but its canvas is checked on every call, so a lost one
// is replaced first.
UIManager& UIManager::Instance() {
  static UIManager instance;
  instance.EnsureCanvas();
  return instance;
}

UIManager::UIManager() = default;

void UIManager::EnsureCanvas() {
  if (canvasTrans) return;
  // Panels of a canvas that is gone went with it.
  panelDic.clear();
  engine::GameObject* canvas = nullptr;
  if (auto prefab = engine::Resources::Load("UI/Canvas")) canvas = engine::Instantiate(prefab);
  if (!canvas) {
    // Without the template the panels still need somewhere to live.
    LogError("UIManager: the canvas template \"UI/Canvas\" did not load; using a plain 1280x720 canvas");
    canvas = engine::GameObject::Create("Canvas", true);
    canvas->AddComponent<engine::ui::Canvas>();
    auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
  }
  engine::DontDestroyOnLoad(canvas);
  canvasTrans = &canvas->transform();
}

BasePanel* UIManager::GetPanel(const std::string& name) {
  auto it = panelDic.find(name);
  if (it == panelDic.end()) return nullptr;
  if (!it->second) {
    // Destroyed behind our back (its object or the canvas went away): forget it.
    panelDic.erase(it);
    return nullptr;
  }
  return it->second.get();
}

BasePanel* UIManager::ShowPanel(const std::string& name) {
  // A panel still playing its hide animation is returned as it is; its ShowPanel does not run
  // again.
  if (BasePanel* live = GetPanel(name)) return live;
  EnsureCanvas();

  const std::string path = "UI/" + name;
  auto prefab = engine::Resources::Load(path);
  if (!prefab) {
    LogError("UIManager: no panel template \"" + path + "\" (" + engine::Resources::FullPath(path, ".json") +
             "); " + name + " is not shown");
    return nullptr;
  }
  // Creation runs the panel's Awake: opacity groups and the channel request.
  engine::GameObject* obj = engine::Instantiate(*prefab, canvasTrans.get(), false);
  if (!obj) {
    LogError("UIManager: the panel template \"" + path + "\" could not be built; " + name + " is not shown");
    return nullptr;
  }
  BasePanel* panel = nullptr;
  // The type name must match exactly; among several matches the last one wins.
  for (BasePanel* p : obj->GetComponents<BasePanel>())
    if (p->typeName() == name) panel = p;
  if (!panel) {
    LogError("UIManager: the root of \"" + path + "\" has no " + name + " component; " + name + " is not shown");
    engine::Destroy(obj);
    return nullptr;
  }
  // Registered before its ShowPanel runs, so a lookup made from inside finds this panel instead of
  // building a second.
  panelDic[name] = panel;
  panel->ShowPanel();
  return panel;
}

void UIManager::HidePanel(const std::string& name) {
  BasePanel* panel = GetPanel(name);
  if (!panel) return;
  // The panel may be gone when the callback runs, so the callback holds a reference that can turn
  // empty, not the raw pointer.
  engine::Ref<BasePanel> ref(panel);
  panel->HidePanel([this, name, ref] {
    engine::Debug::Log("删除面板");
    BasePanel* p = ref.get();
    if (p) engine::Destroy(&p->gameObject());
    // Only forget the entry if it is still this panel.
    auto it = panelDic.find(name);
    if (it != panelDic.end() && (!it->second || it->second.get() == p)) panelDic.erase(it);
  });
}

namespace {
template <class Fn>
void ForEachWalletDisplay(std::unordered_map<std::string, engine::Ref<BasePanel>>& panels, Fn fn) {
  // A redraw may open or close panels: walk a snapshot.
  std::vector<engine::Ref<BasePanel>> live;
  for (auto& [name, ref] : panels) live.push_back(ref);
  // If an earlier redraw emptied a reference, the cast of null gives null and the entry is
  // skipped.
  for (auto& ref : live)
    if (auto* display = dynamic_cast<WalletDisplay*>(ref.get())) fn(*display);
}
}  // namespace

void UIManager::RefreshCoins() {
  ForEachWalletDisplay(panelDic, [](WalletDisplay& d) { d.ChangeCoins(); });
}

void UIManager::RefreshBrawns() {
  ForEachWalletDisplay(panelDic, [](WalletDisplay& d) { d.ChangeBrawn(); });
}

void UIManager::RemoveNow(const std::string& name) {
  BasePanel* panel = GetPanel(name);
  if (!panel) return;
  // Forgotten at once, so a ShowPanel right after this builds a new panel.
  panelDic.erase(name);
  engine::Destroy(&panel->gameObject());
}

}  // namespace game
