/*
 * Gives panels their shared life: two opacity groups fade, the dialog body scales and moves, the
 * buttons bounce in. Awake has to run before ShowPanel, because the fades use the groups it finds;
 * Start comes later and calls the derived Init. HidePanel starts the drop-out, whose closing fade
 * deactivates the panel and calls the stored callback. Callbacks that may outlive the panel hold a
 * Ref and check it first.
 */
#include "game/ui/base_panel.h"

#include "engine/bridge/host_activity.h"
#include "engine/tween/tween.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"
#include "game/ui/button_anime.h"

namespace game {

using engine::Ease;
using engine::Ref;
using engine::Sequence;
using engine::Vector2;
using engine::Vector3;
using engine::ui::CanvasGroup;

REFLECT(BasePanel, OpenButtnAnime, fadeTime, formTransForm, buttons);

namespace {
CanvasGroup* FoundOrAdded(engine::GameObject& g) {
  if (auto* group = g.GetComponent<CanvasGroup>()) return group;
  return g.AddComponent<CanvasGroup>();
}
}  // namespace

void BasePanel::Awake() {
  panelCanvasGroup = FoundOrAdded(gameObject());
  if (transform().childCount() > 0) {
    canvasGroup = FoundOrAdded(transform().GetChild(0)->gameObject());
  } else {
    engine::Debug::LogError("BasePanel: the panel \"" + transform().path() +
                            "\" has no child to fade; its own opacity group is used");
    // Both references now name one group; PanelFadeOut compares them so that it is not faded
    // twice.
    canvasGroup = panelCanvasGroup;
  }
  if (!formTransForm)
    engine::Debug::LogError("BasePanel: the panel \"" + transform().path() + "\" has no formTransForm");

  // The answer may come at any time, or never (no host): the form then keeps its template offsets.
  Ref<BasePanel> self(this);
  // A failed host call is only logged, so the panel still opens.
  try {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelCallback([self](ChannelObj obj) {
                               if (BasePanel* panel = self.get()) panel->ApplyInset(obj.safeSize());
                             }));
  } catch (const engine::HostCallError& e) {
    engine::Debug::LogError(std::string("BasePanel: ") + e.what());
  }
}

void BasePanel::ApplyInset(int safeSize) {
  width = safeSize;
  engine::RectTransform* form = formTransForm.get();
  if (!form) return;
  float s = static_cast<float>(safeSize);
  // Both sides move in equally: a safeSize of 40 gives x offsets of -40 and 40, making the form 80
  // narrower than its anchor span. The vertical offsets become 0.
  form->offsetMax(Vector2{-s, 0});
  form->offsetMin(Vector2{s, 0});
}

void BasePanel::Start() {
  // Init goes first, so buttons it adds to the list still pop in.
  Init();
  ButtonsAnime();
}

void BasePanel::ShowPanel() { PanelFadeIn(); }

void BasePanel::HidePanel(std::function<void()> cellBack) {
  isHiding = true;
  PanelFadeOut();
  // Can be stored after the tweens are built, because the fade's completion reads it from the
  // panel at the end.
  hideCellBack = std::move(cellBack);
}

void BasePanel::PanelFadeIn() {
  gameObject().SetActive(true);
  CanvasGroup* child = canvasGroup.get();
  CanvasGroup* whole = panelCanvasGroup.get();
  if (child) child->alpha = 0;
  if (whole) whole->alpha = 0;
  if (child) engine::DOFade(*child, 1.0f, 0.3f).SetUpdate(true);
  if (whole) engine::DOFade(*whole, 1.0f, 0.3f).SetUpdate(true);

  engine::RectTransform* form = formTransForm.get();
  if (!form) return;
  // Recentres a form that an earlier hide dropped. The scale then peaks at 0.1 s, dips at 0.22 s
  // and settles at 0.32 s.
  form->localPosition(Vector3{0, 0, 0});
  // Each step starts from the scale the form has when the step begins (0 after an earlier hide).
  Sequence::Create()
      .Append(engine::DOScale(*form, 1.5f, 0.1f))
      .Append(engine::DOScale(*form, 0.8f, 0.12f))
      .Append(engine::DOScale(*form, 1.0f, 0.1f))
      .SetUpdate(true);
}

void BasePanel::PanelFadeOut() {
  CanvasGroup* child = canvasGroup.get();
  CanvasGroup* whole = panelCanvasGroup.get();
  if (child) child->alpha = 1;

  if (engine::RectTransform* form = formTransForm.get()) {
    form->localPosition(Vector3{0, 0, 0});
    // OutQuint covers most of the drop early: at 0.3 s, 60% of its time, the form has gone 1 -
    // 0.4^5 = 99% of the way, just as its scale reaches 0.
    engine::DOLocalMoveY(*form, -1100.0f, 0.5f).SetEase(Ease::OutQuint).SetUpdate(true);
    form->localScale(Vector3{1, 1, 1});
    engine::DOScale(*form, Vector3{0, 0, 0}, 0.3f).SetUpdate(true);
  }

  // The fade, and with it the end of the hide, waits for game time: a panel hidden while paused stays up until
  // the game moves again.
  Ref<BasePanel> self(this);
  auto finished = [self] {
    BasePanel* panel = self.get();
    if (!panel) return;
    panel->gameObject().SetActive(false);
    if (panel->hideCellBack) {
      // The callback usually destroys the panel; keep it alive in this frame's stack, not in the panel.
      auto callback = panel->hideCellBack;
      callback();
    }
  };
  Sequence group = Sequence::Create();
  if (child && child != whole) group.Append(engine::DOFade(*child, 0.0f, 0.5f));
  if (whole) {
    engine::Tween fade = engine::DOFade(*whole, 0.0f, 0.5f);
    fade.OnComplete(finished);
    // Joined, the two fades run side by side and the hide takes 0.5 s instead of 1 s.
    if (child && child != whole) group.Join(fade);
    else group.Append(fade);
  }
  group.SetTarget(*this);
}

void BasePanel::ButtonsAnime() {
  if (buttons.empty() || !OpenButtnAnime) return;
  for (auto& button : buttons)
    if (engine::GameObject* b = button.get()) b->transform().localScale(Vector3{0, 0, 0});
  for (auto& button : buttons) {
    engine::GameObject* b = button.get();
    if (!b) continue;
    // The button may be gone when the bounce ends, hence the Ref. ButtonAnime is added only then,
    // and only where the button has none yet.
    Ref<engine::GameObject> ref(b);
    engine::DOScale(b->transform(), 1.0f, fadeTime).SetEase(Ease::OutBounce).OnComplete([ref] {
      if (engine::GameObject* g = ref.get())
        if (!g->GetComponent<ButtonAnime>()) g->AddComponent<ButtonAnime>();
    });
  }
}

}  // namespace game
