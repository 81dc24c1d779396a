/*
 * Lights add themselves to the render world's list on waking; the sun is looked up there, or null
 * without a world.
 */
#include "engine/render/light.h"

#include "engine/core/reflect.h"
#include "engine/render/render_world.h"

namespace engine {

REFLECT(Light, color, intensity, shadows, shadowStrength, shadowDistance);

void Light::Awake() { RenderWorld::Get().lights.Add(this); }

Light* Light::sun() {
  RenderWorld* world = RenderWorld::Find();
  return world ? world->lights.FindActive([](Light&) { return true; }) : nullptr;
}

}  // namespace engine
