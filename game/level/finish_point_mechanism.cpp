/*
 * Counts the laps of the player and the opponents. The component serves two kinds of gate, told
 * apart by isfinishLineCorectChecker: the checking gate marks the player's crossing as valid, and
 * the line gate counts a lap only with that mark, so they must be passed in that order. Opponents
 * are counted at the line gate alone and need no mark. Each opponent over the lap limit raises the
 * shared total from which the player's place is worked out.
 */
#include "game/level/finish_point_mechanism.h"

#include "game/level/finish_line_controller.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/level.h"
#include "game/level/levels_manager.h"
#include "game/state/m_constants.h"

namespace game {

REFLECT(FinishPointMechanism, isfinishLineCorectChecker, hurdle);

namespace {

/// The opponent's driving component above a collider (the AI car type Level releases).
engine::Component* OpponentAbove(engine::Collider& c) {
  // The collider may sit on a child of the car, so the search climbs to the root and returns the
  // nearest match.
  for (engine::Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (comp->typeName() == Level::opponentComponentType) return comp.get();
  return nullptr;
}

// The opponent car lives in another part of the game; its lap counter, brake flag and finish time are reached
// through its registered fields.
const engine::FieldInfo* FieldOf(engine::Component& c, const char* name) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find(c.typeName());
  const engine::FieldInfo* f = type ? type->FindField(name) : nullptr;
  if (!f)
    engine::Debug::LogError("FinishPointMechanism: the opponent car " + c.typeName() + " has no field \"" + name + "\"");
  return f;
}
engine::Json ReadField(engine::Component& c, const char* name) {
  const engine::FieldInfo* f = FieldOf(c, name);
  // The null value fails the caller's integer test, so an opponent without the field is left
  // uncounted.
  if (!f) return nullptr;
  engine::SaveContext ctx;
  ctx.pathOf = [](const engine::GameObject*) { return std::string(); };
  return f->write(&c, ctx);
}
void WriteField(engine::Component& c, const char* name, const engine::Json& value) {
  const engine::FieldInfo* f = FieldOf(c, name);
  if (!f) return;
  // The value is checked first, so one that does not fit the field is logged and the field stays
  // as it was.
  if (std::string e = f->check(value); !e.empty()) {
    engine::Debug::LogError("FinishPointMechanism: " + c.typeName() + "." + name + ": " + e);
    return;
  }
  engine::LoadContext ctx;
  ctx.file = c.typeName();
  f->read(&c, value, ctx);
}

}  // namespace

void FinishPointMechanism::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("PlayerCollider")) {
    if (presence_.Enter(other)) PlayerCrossed();
  } else if (other.CompareTag("AICarCollider") && !isfinishLineCorectChecker) {
    if (presence_.Enter(other)) OpponentCrossed(other);
  }
}

void FinishPointMechanism::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("PlayerCollider") || other.CompareTag("AICarCollider")) presence_.Exit(other);
}

void FinishPointMechanism::PlayerCrossed() {
  FinishLineController* line = FinishLineController::instance.get();
  if (isfinishLineCorectChecker) {
    if (line) line->isValidFinishLineCrossing = true;
    if (engine::GameObject* h = hurdle.get()) h->SetActive(false);
    return;
  }
  if (!line || !line->isValidFinishLineCrossing) return;
  // The mark is used up by the crossing, so the next lap needs the checking gate again.
  line->isValidFinishLineCrossing = false;
  LevelsManager* levels = LevelsManager::instance.get();
  if (!levels) return;
  ++levels->PlayerLaps;
  // The test is strict: with a limit of 3, a count of 3 races on and a count of 4 ends the run.
  if (levels->PlayerLaps > levels->currentLevelsNumbersOfLaps) {
    // With two opponents already counted as finished, the player is third.
    levels->PlayerPosition = levels->totalVehicleReachedBeforePlayer + 1;
    // The race is won by finishing first (alone on the circuit, always); the flag would otherwise still hold
    // whatever the previous run left in it.
    MConstants::isPlayerWin = levels->PlayerPosition == 1;
    if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->GameOver();
  }
}

void FinishPointMechanism::OpponentCrossed(engine::Collider& other) {
  engine::Component* car = OpponentAbove(other);
  LevelsManager* levels = LevelsManager::instance.get();
  if (!car || !levels) return;
  engine::Json lap = ReadField(*car, "currentLap");
  if (!lap.is_number_integer()) return;
  const int laps = lap.get<int>() + 1;
  WriteField(*car, "currentLap", laps);
  // The same strict limit as the player's, so both race the same distance when their counts start
  // equal.
  if (laps > levels->currentLevelsNumbersOfLaps) {
    ++levels->totalVehicleReachedBeforePlayer;
    WriteField(*car, "inBrakeZone", true);
    WriteField(*car, "endTime", engine::Time::time());
  }
}

}  // namespace game
