/*
 * Hands a host operation to the receiver enabled last, which copies the matching template beneath
 * itself. The target lambda captures nothing and looks the receiver up on each call, so it can
 * stay installed after a receiver is disabled and then returns false.
 */
#include "game/host/j_operate_function.h"

#include "engine/core/callable.h"
#include "game/host/client_ide_message.h"
#include "game/host/j_operate.h"

namespace game {

REFLECT(JOperateFunction, LBR, RP);
REFLECT_METHODS(JOperateFunction, AcceptOperate);

namespace {
/// The receiver the host's operations go to: the one enabled last (the hub's or the gameplay scene's).
engine::Ref<JOperateFunction>& Live() {
  static engine::Ref<JOperateFunction> live;
  return live;
}
}  // namespace

void JOperateFunction::OnEnable() {
  Live() = engine::Ref<JOperateFunction>(this);
  ClientIdeMessage::Targets().acceptOperate = [](const std::string& type) {
    JOperateFunction* receiver = Live().get();
    if (!receiver) return false;
    receiver->AcceptOperate(type);
    return true;
  };
}

void JOperateFunction::OnDisable() {
  // During a scene change the next receiver may be enabled before this one is disabled; the
  // comparison keeps the old one from wiping the new registration.
  if (Live().get() == this) Live() = {};
}

void JOperateFunction::AcceptOperate(const std::string& type) {
  engine::Debug::Log("接收到类型" + type + ",请求显示");
  if (type == JOperate::LBR) {
    engine::Debug::Log("福袋雨事件处理");
    Place(LBR.get());
  } else if (type == JOperate::RP) {
    engine::Debug::Log("随机道具事件处理");
    Place(RP.get());
  }
}

void JOperateFunction::Place(engine::GameObject* carrierTemplate) {
  if (!carrierTemplate) return;
  engine::GameObject* carrier = engine::Instantiate(*carrierTemplate, &transform(), false);
  // The templates are inactive objects, so the copy has to be switched on explicitly.
  carrier->SetActive(true);
}

}  // namespace game
