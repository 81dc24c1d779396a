// Vaulter UI — CanvasGroup: fades and locks a whole subtree.
//
// alpha multiplies down the tree (a panel at 0.5 with a card at 0.5 draws the card at 0.25). interactable off makes
// every Selectable below refuse clicks; blocksRaycasts off lets the pointer pass through the subtree to what lies
// below. ignoreParentGroups starts a fresh product here, ignoring the groups above.
#pragma once

#include "engine/core/object.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

/// The effective group state of an object: products and conjunctions of the enabled groups on it and above it
/// (stopping after a group with ignoreParentGroups).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject& obj);

}  // namespace engine::ui
