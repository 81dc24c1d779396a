/*
 * Offers a back press to the host and uses it up only if CloseTopmost closed a screen.
 */
#include "hostapp/host_back_key.h"

#include "engine/core/input.h"
#include "hostapp/desktop_host.h"

namespace hostapp {

void HostBackKey::OnInput() {
  if (!engine::Input::GetBackDown()) return;
  auto self = host.lock();
  if (!self || !*self) return;
  if ((*self)->CloseTopmost()) engine::Input::UseBackPress();
}

}  // namespace hostapp
