// Vaulter — shows or hides every active component of one type by a flag of the channel configuration
// (AdShowIcon by showAdIcon, AdShowSideBar by showSideCard).
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/host/channel_obj.h"

namespace game {

/// Requests the channel configuration; on the answer every active T in the scene shows its object when
/// `flag(answer)` is true and hides it otherwise. A host without the request is logged under `who`.
template <class T>
void ShowByChannel(const std::string& who, std::function<bool(const ChannelObj&)> flag);

void RequestChannel(const std::string& who, std::function<void(ChannelObj)> answer);

template <class T>
void ShowByChannel(const std::string& who, std::function<bool(const ChannelObj&)> flag) {
  RequestChannel(who, [flag](ChannelObj c) {
    const bool on = flag(c);
    for (T* t : engine::Objects::FindObjectsOfType<T>()) t->gameObject().SetActive(on);
  });
}

}  // namespace game
