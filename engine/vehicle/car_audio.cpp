#include "engine/vehicle/car_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/wheel_collider.h"
#include "engine/vehicle/car_controller.h"

namespace engine {

REFLECT(CarAudio, engineSource, tyreSource, impactSource, landClip, idlePitch, topPitch, engineVolume, tyreVolume,
        slipStart, slipFull, airTimeForThump);

namespace {
float SoundSetting() { return CarAudio::soundSetting ? CarAudio::soundSetting() : 1.0f; }
}  // namespace

void CarAudio::Start() {
  for (auto* s : {engineSource.get(), tyreSource.get()})
    if (s) {
      s->loop = true;
      s->volume = 0;
      if (!s->isPlaying()) s->Play();
    }
}

void CarAudio::Update() {
  auto* car = GetComponent<CarController>();
  if (!car) return;
  const float dt = Time::deltaTime();
  const float setting = SoundSetting();
  const bool paused = Time::timeScale() <= 0.01f;

  // Engine: the loop's pitch follows the revs; louder on the throttle.
  float revs = std::clamp((car->engineRPM - car->idleRPM) / std::max(1.0f, car->maxRPM - car->idleRPM), 0.0f, 1.0f);
  pitch_ = idlePitch + (topPitch - idlePitch) * revs;
  engineLevel_ = engineVolume * (car->canControl ? 0.55f + 0.45f * car->throttleInput : 0.3f);

  // Tyres: the largest sideways slide of a wheel on the ground, and a locked wheel under braking.
  float slip = 0;
  int grounded = 0;
  for (const auto& w : car->wheels) {
    WheelCollider* wc = w.collider.get();
    WheelHit hit;
    if (!wc || !wc->GetGroundHit(hit)) continue;
    ++grounded;
    slip = std::max({slip, std::fabs(hit.sidewaysSlip), hit.forwardSlip > 0.5f ? hit.forwardSlip * 0.6f : 0.0f});
  }
  float speedFactor = std::clamp(std::fabs(car->speed()) / 25.0f, 0.0f, 1.0f);
  squeal_ = tyreVolume * speedFactor * std::clamp((slip - slipStart) / std::max(0.01f, slipFull - slipStart), 0.0f, 1.0f);

  if (AudioSource* s = engineSource.get()) {
    s->pitch = pitch_;
    s->volume = paused ? 0.0f : engineLevel_ * setting;
  }
  if (AudioSource* s = tyreSource.get()) s->volume = paused ? 0.0f : squeal_ * setting;

  // Landing: all wheels off the ground for a while, then some back on it.
  if (grounded == 0) {
    airTime_ += dt;
    wasAirborne_ = airTime_ >= airTimeForThump;
  } else {
    if (wasAirborne_ && !paused) {
      ++landings_;
      if (AudioSource* s = impactSource.get(); s && landClip)
        s->PlayOneShot(landClip, std::min(1.0f, 0.5f + airTime_) * setting);
    }
    airTime_ = 0;
    wasAirborne_ = false;
  }
}

}  // namespace engine
