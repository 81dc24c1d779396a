// Vaulter render — materials: how a surface is shaded.
//
// One shading model for everything the game draws: a base colour (times an optional texture and optional vertex
// colours), lit by the sun with soft shadows, plus ambient light and emission, then fog. Colours are written the way a
// designer picks them (sRGB); the renderer does its lighting in linear space.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

struct Material {
  /// What the surface is on its model ("Paint" marks a car's paint layer, which skins recolour); empty for none.
  std::string name;
  Color color = Color::white();
  /// Resource path of a PNG ("UI/Sprites/road/asphalt" reads assets/UI/Sprites/road/asphalt.png); empty for none.
  std::string texture;
  /// Texture repeats per mesh texture unit (4, 1 tiles a road texture four times across).
  Vector2 textureScale{1, 1};
  /// Light the surface gives off by itself (brake lights, glowing gates); black for none.
  Color emission = Color::black();
  /// Multiply by the mesh's vertex colours (skid marks, painted track pieces).
  bool vertexColors = false;
  /// Alpha blending; drawn after the opaque scene, sorted back to front, without depth writes.
  bool transparent = false;
  bool castShadows = true;
  bool receiveShadows = true;
  /// No lighting or shadows: the colour (and emission) as it is, still fogged.
  bool unlit = false;
  /// Draw back faces too (thin planes seen from below).
  bool doubleSided = false;
  /// Lit per vertex, fogged, never textured and never shadowed: for big scenery far off in the haze (the world
  /// below a floating track), whose pixels must cost next to nothing. Give such scenery castShadows = false too.
  bool vertexLit = false;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
