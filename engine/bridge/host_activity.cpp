/*
 * Keeps one process-wide host pointer that game calls are forwarded to, while answers travel
 * separately, as messages handed to the current Runtime.
 */
#include "engine/bridge/host_activity.h"

#include "engine/core/runtime.h"

namespace engine {

namespace {
HostActivity* g_current = nullptr;
}

HostActivity::~HostActivity() {
  // Only the connected host clears the pointer, so destroying another instance leaves the
  // connection alone.
  if (g_current == this) g_current = nullptr;
}

HostActivity* HostActivity::Current() { return g_current; }

void HostActivity::SetCurrent(HostActivity* host) { g_current = host; }

void HostActivity::CallCurrent(const std::string& method, const std::string& text) {
  if (!g_current) throw HostCallError(method, "no host application is connected");
  g_current->Call(method, text);
}

void HostActivity::SendToGame(const std::string& method, const std::string& text) {
  Runtime::Current().SendMessage(kReceiverName, method, text);
}

}  // namespace engine
