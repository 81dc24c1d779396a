// Vaulter render — the lit mesh programs, one compiled variant per set of shading features (internal to
// engine/render).
//
// A software renderer runs both sides of every branch of a shader and keeps the results it needs, so a uniform that
// switches a texture or a shadow lookup off saves nothing there: the lookup is paid for anyway. Each batch therefore
// picks a variant built without the features it does not need (a plain colour needs no texture, a track slab far
// from the car no lookup in the car's shadow map). Variants are built on first use.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/render/geometry.h"
#include "engine/render/gl_program.h"

namespace engine {

struct Material;

namespace render_detail {

/// Shading features of a lit program variant (bits).
enum LitFeature : unsigned {
  kLitUnlit = 1u << 0,          // colour, emission and fog only
  kLitTextured = 1u << 1,       // the material's texture
  kLitShadowed = 1u << 2,       // the kept shadow map of the still scenery
  kLitMovingShadowed = 1u << 3, // the small shadow map round the moving casters (which holds the still casters
                                // within its reach too): with both, one lookup in whichever covers the pixel
  kLitSoftShadows = 1u << 4,    // four lookups near the camera instead of one (GPUs only: they are cheap there)
};
constexpr unsigned kLitFeatureCount = 5;

/// Where this frame's shadow maps fall, for choosing a batch's features, and where they are seen from.
struct ShadowCoverage {
  Vector3 eye;                        // the camera's position
  bool still = false;                 // the still scenery's map is on
  Matrix4x4 stillLightViewProj;
  bool moving = false;                // the moving casters' map is on
  Matrix4x4 movingLightViewProj;
  float margin = 0;                   // metres a lookup is lifted off the surface
  bool soft = false;                  // soft lookups near the camera
};

/// True when some point of `b` (grown by `margin` metres) projects inside the map of `lightViewProj` (an
/// orthographic light view: outside it a lookup reads "lit" anyway).
bool TouchesShadowMap(const Bounds& b, const Matrix4x4& lightViewProj, float margin);

/// The features a batch of `m` over `bounds` needs: texture only when it has one, shadow lookups only in maps
/// whose area it reaches, none when unlit or not receiving shadows.
unsigned LitFeaturesFor(const Material& m, bool textured, const Bounds& bounds, const ShadowCoverage& shadows);

/// The `#define` lines of a variant, inserted after the `#version` line of the lit shaders.
std::string LitDefines(unsigned features);

/// This frame's values of the uniforms every lit variant shares.
struct LitFrameUniforms {
  Matrix4x4 viewProj, lightViewProj, movingLightViewProj;
  Vector3 camPos, toLight, lightColor, ambientSky, ambientGround, fogColor;
  float shadowStrength = 0, normalOffset = 0;
  Vector2 shadowTexel, fogRange;  // shadowTexel: one texel of the texture holding both maps
  Vector4 stillRegion, movingRegion;  // where each map lies in that texture (scale x, y, offset x, y)
  float movingInner = 0;              // the part of the moving map its lookups are taken from (-1…1)
  bool fog = false;
};

/// The lit program variants: instanced meshes and merged batches, each with every feature set, built on first use.
class LitPrograms {
 public:
  /// Builds the fullest lit variants of both kinds, so that a driver that cannot build the shaders is found at
  /// start-up; false with the compiler's message in `error`.
  bool Init(std::string* error);
  void Release();

  /// New values of the shared uniforms; each variant takes them when next used.
  void SetFrame(const LitFrameUniforms& frame);
  /// The variant for `features` (merged batches or instanced meshes), in use with this frame's uniforms; null when
  /// it did not build (said once in the log).
  gl::Program* Use(bool merged, unsigned features);

 private:
  struct Variant {
    gl::Program program;
    bool tried = false, ok = false;
    uint64_t frameStamp = 0;  // the SetFrame whose values it holds
  };
  static constexpr int kVariants = 1 << kLitFeatureCount;
  bool Build(Variant& v, bool merged, unsigned features, std::string* error);
  void Apply(gl::Program& p) const;

  Variant variants_[2][kVariants];
  LitFrameUniforms frame_;
  uint64_t stamp_ = 1;
};

}  // namespace render_detail
}  // namespace engine
