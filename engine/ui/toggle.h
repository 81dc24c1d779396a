// Vaulter UI — Toggle: an on/off switch with a check-mark graphic, optionally one of a ToggleGroup.
//
//   { "type": "Toggle", "isOn": true, "graphic": "Checkmark", "group": "../Options",
//     "onValueChanged": [ { "target": ".", "method": "OnMusicToggled" } ] }
// A click flips isOn (in a group with allowSwitchOff off, clicking the toggle that is on keeps it on).
// onValueChanged(bool) fires on every change through isOn(bool); SetIsOnWithoutNotify does not fire it.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  /// Shown while on (its alpha multiplier goes to 0 when off).
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void isOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
  static const bool registered_;
};

/// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
 public:
  /// When off, one toggle always stays on (clicking it again does nothing).
  bool allowSwitchOff = false;

  /// A member was switched on: switch the others off.
  void NotifyToggleOn(Toggle& toggle);
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
