/*
 * Points the host's abMask target at the mask that woke last; the target returns false once that
 * reference yields no object, and Show ignores its text and only hides View.
 */
#include "game/host/j_ad_mask.h"

#include "engine/core/callable.h"
#include "game/host/client_ide_message.h"

namespace game {

REFLECT(JADMask, View);
REFLECT_METHODS(JADMask, Show);

namespace {
engine::Ref<JADMask>& Live() {
  static engine::Ref<JADMask> live;
  return live;
}
}  // namespace

void JADMask::Awake() {
  Live() = this;
  ClientIdeMessage::Targets().abMask = [](const std::string& val) {
    JADMask* mask = Live().get();
    if (mask) mask->Show(val);
    return mask != nullptr;
  };
}

void JADMask::Start() { Show(""); }

void JADMask::Show(const std::string&) {
  if (engine::GameObject* v = View.get()) v->SetActive(false);
}

}  // namespace game
