// Vaulter — the panel manager: opens front-end panels from their templates and closes them.
//
//   auto* msg = UIManager::Instance().ShowPanel<MsgPanel>();   // opens (or returns the open one)
//   if (msg) msg->SetMessage(...);                              // nullptr when the template is missing
//   if (auto* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->RefreshCoins();   // never opens
//   UIManager::Instance().HidePanel<MsgPanel>();               // drop-out, then destroyed
//
// Panels are keyed by their registered class name (REFLECT_DERIVED(MsgPanel, BasePanel, ...)) and built from the
// template "UI/" + that name, under one canvas ("UI/Canvas") that survives scene loads. At most one panel of a
// type is live; it stays registered during its hide animation, so ShowPanel and GetPanel return it until then.
#pragma once

#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/core.h"
#include "game/ui/base_panel.h"

namespace game {

class UIManager {
 public:
  /// The panel manager, created on first use together with its canvas.
  static UIManager& Instance();

  /// Root transform of the panel canvas.
  engine::Ref<engine::Transform> canvasTrans;
  /// Live panels by class name.
  std::unordered_map<std::string, engine::Ref<BasePanel>> panelDic;

  /// The live panel of type T, created and shown if there is none. nullptr (with an error naming the template)
  /// when the template is missing or broken.
  template <class T>
  T* ShowPanel() {
    static_assert(std::is_base_of_v<BasePanel, T>, "panels derive from BasePanel");
    return dynamic_cast<T*>(ShowPanel(engine::TypeRegistry::NameOf<T>()));
  }
  /// Starts hiding the live panel of type T; it is destroyed and forgotten when the animation ends.
  template <class T>
  void HidePanel() {
    HidePanel(engine::TypeRegistry::NameOf<T>());
  }
  /// The live panel of type T, or nullptr. Never creates one.
  template <class T>
  T* GetPanel() {
    return dynamic_cast<T*>(GetPanel(engine::TypeRegistry::NameOf<T>()));
  }

  /// Destroys the live panel of type T at once, without its drop-out, and forgets it.
  template <class T>
  void RemoveNow() {
    RemoveNow(engine::TypeRegistry::NameOf<T>());
  }

  /// Every live panel that shows a balance (WalletDisplay) redraws its coins / its stamina.
  void RefreshCoins();
  void RefreshBrawns();

  // The same by class name.
  BasePanel* ShowPanel(const std::string& name);
  void HidePanel(const std::string& name);
  BasePanel* GetPanel(const std::string& name);
  void RemoveNow(const std::string& name);

 private:
  UIManager();
  /// The canvas belongs to the runtime: a new runtime (a restart, a test) gets a new one.
  void EnsureCanvas();
};

}  // namespace game
