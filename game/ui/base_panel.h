// Vaulter — the base of every front-end panel.
//
// A panel is a component derived from BasePanel on the root of a template "UI/<ClassName>" (assets/UI/<ClassName>.json).
// UIManager creates it, parents it under the panel canvas and calls ShowPanel; the engine starts it the next frame
// (Start: Init, then the buttons' pop-in); UIManager::HidePanel plays the drop-out and destroys it at the end.
//
// Declaring a panel:
//
//   class WinPanel : public BasePanel {
//    public:
//     engine::Ref<engine::ui::Button> nextBtn;                 // fields filled from the template
//     void Init() override { nextBtn->onClick.AddListener([this] { ... }); }
//     void ShowPanel() override { BasePanel::ShowPanel(); AdShow::AdWin(); }
//   };
//   REFLECT_DERIVED(WinPanel, BasePanel, nextBtn);            // in the .cpp, inside namespace game
//
// A panel that needs Awake calls BasePanel::Awake() first. The template's root names the component and sets the
// base fields: "formTransForm" (path of the dialog body), "buttons" (paths), "OpenButtnAnime", "fadeTime".
// The root's first child is the part whose opacity fades with the panel's.
//
// Show and form movement run on real time, so they work while the game is paused; the hide fade and its end (the
// panel deactivated, the hide callback) run on game time.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"

namespace game {

class BasePanel : public engine::Component {
 public:
  /// Pop the buttons in when the panel starts.
  bool OpenButtnAnime = false;
  /// Length of each button's pop-in, in seconds of game time.
  float fadeTime = 1.0f;
  /// The dialog body: moved, scaled and inset.
  engine::Ref<engine::RectTransform> formTransForm;
  /// Buttons that pop in when OpenButtnAnime is set.
  std::vector<engine::Ref<engine::GameObject>> buttons;
  /// Opacity of the panel's first child.
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  /// Opacity of the whole panel.
  engine::Ref<engine::ui::CanvasGroup> panelCanvasGroup;
  /// Last safe-area size the host sent.
  int width = 0;
  /// Called once the hide animation has finished.
  std::function<void()> hideCellBack;
  /// The drop-out has started: the panel is on its way out and no longer answers for what it shows.
  bool isHiding = false;

  /// Panel creation: the opacity groups, and the request for the safe-area inset.
  void Awake() override;
  /// Init, then the buttons' pop-in. Panels override Init instead.
  void Start() final;

  /// Wires the buttons and fills the texts; runs when the engine starts the panel, never inside ShowPanel<T>().
  virtual void Init() = 0;
  /// Pop-in. Overrides call BasePanel::ShowPanel() and add their placement request.
  virtual void ShowPanel();
  /// Drop-out; `cellBack` runs when it has finished. Overrides call BasePanel::HidePanel(cellBack).
  virtual void HidePanel(std::function<void()> cellBack);

  void PanelFadeIn();
  void PanelFadeOut();

 protected:
  void ButtonsAnime();

 private:
  void ApplyInset(int safeSize);
};

}  // namespace game
