/*
 * Makes one draw in Start and sets the sky, the effect objects and, for rain, the ambient light
 * from it.
 */
#include "game/level/weather_effcet_manager.h"

namespace game {

REFLECT(WeatherEffcetManager, clearDaySkyBox, rainyDaySkyBox, rainEffect, clearDayEffect, isRainMode);

void WeatherEffcetManager::Start() {
  const int r = engine::Random::Range(0, 20);
  // Draws 15 to 19, five of twenty, give rain; isRainMode overrides them.
  rainy_ = !(r < 15 || isRainMode);
  engine::RenderSettings* settings = engine::RenderSettings::active();
  if (settings) settings->SetSky(rainy_ ? rainyDaySkyBox : clearDaySkyBox);
  if (engine::GameObject* clear = clearDayEffect.get()) clear->SetActive(!rainy_);
  if (engine::GameObject* rain = rainEffect.get()) rain->SetActive(rainy_);
  if (rainy_ && settings) settings->ambientColor = kRainyAmbient;
}

}  // namespace game
