#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/reflect.h"

namespace engine::ui {

// isOn is stored behind a setter (changing it notifies listeners), so the table is written out by hand.
const bool Toggle::registered_ = TypeRegistry::Register<Toggle>(
    "Toggle", "Selectable",
    {MakeField("isOn", &Toggle::isOn_), MakeField("graphic", &Toggle::graphic), MakeField("group", &Toggle::group),
     MakeField("onValueChanged", &Toggle::onValueChanged)});
REFLECT(ToggleGroup, allowSwitchOff);

void Toggle::isOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) {
    UpdateGraphic();
    return;
  }
  isOn_ = on;
  if (on)
    if (ToggleGroup* g = group.get()) g->NotifyToggleOn(*this);
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->alphaMultiplier = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // In a group that must keep one toggle on, the one that is on stays on.
  if (ToggleGroup* g = group.get(); g && g->isActiveAndEnabled() && isOn_ && !g->allowSwitchOff) return;
  isOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group.get()) {
    g->Register(*this);
    if (isOn_) g->NotifyToggleOn(*this);
  }
  UpdateGraphic();
}

// The graphic may be wired after the toggle was enabled (components added in code): show the state once more.
void Toggle::Start() { UpdateGraphic(); }

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group.get()) g->Unregister(*this);
}

void ToggleGroup::Register(Toggle& t) {
  Ref<Toggle> r(&t);
  if (std::find(toggles_.begin(), toggles_.end(), r) == toggles_.end()) toggles_.push_back(r);
}

void ToggleGroup::Unregister(Toggle& t) {
  Ref<Toggle> r(&t);
  std::erase_if(toggles_, [&](const Ref<Toggle>& x) { return !x || x == r; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
  std::vector<Ref<Toggle>> snapshot = toggles_;  // switching a toggle off may run listeners that change the group
  for (auto& r : snapshot)
    if (Toggle* t = r.get(); t && t != &on && t->isOn()) t->isOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (r && r->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->isOn()) out.push_back(r.get());
  return out;
}

}  // namespace engine::ui
