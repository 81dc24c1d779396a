/*
 * Chooses, builds and hands out the shader variants for lit meshes. A batch's needs become a bit
 * mask, the mask becomes #define lines, and Use picks the variant by kind and mask, building it on
 * first demand. SetFrame stores the shared uniforms and raises a stamp; Use uploads them to a
 * variant whose own stamp differs. SetFrame therefore has to come before the draws of its frame.
 */
#include "engine/render/lit_programs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/material.h"

namespace engine::render_detail {

bool TouchesShadowMap(const Bounds& b, const Matrix4x4& lightViewProj, float margin) {
  Bounds grown = b;
  grown.extents += Vector3{margin, margin, margin};
  Bounds inMap = grown.Transformed(lightViewProj);
  // The box overlaps the map when its near edge lies inside -1 to 1 on both axes: centre 1.2 with
  // extent 0.3 reaches 0.9 and counts. Depth is not tested.
  return std::fabs(inMap.center.x) - inMap.extents.x < 1.0f && std::fabs(inMap.center.y) - inMap.extents.y < 1.0f;
}

unsigned LitFeaturesFor(const Material& m, bool textured, const Bounds& bounds, const ShadowCoverage& shadows) {
  unsigned f = textured ? kLitTextured : 0u;
  // Unlit wins over the shadow bits, so such a batch shares one variant wherever it stands.
  if (m.unlit) return f | kLitUnlit;
  if (!m.receiveShadows) return f;
  if (shadows.still && TouchesShadowMap(bounds, shadows.stillLightViewProj, shadows.margin)) f |= kLitShadowed;
  if (shadows.moving && TouchesShadowMap(bounds, shadows.movingLightViewProj, shadows.margin))
    f |= kLitMovingShadowed;
  // Soft lookups mean nothing without a shadow map, and leaving the bit off avoids building a
  // needless variant.
  if (shadows.soft && (f & (kLitShadowed | kLitMovingShadowed))) f |= kLitSoftShadows;
  return f;
}

std::string LitDefines(unsigned features) {
  static const char* const kNames[kLitFeatureCount] = {"UNLIT", "TEXTURED", "SHADOWED", "MOVING_SHADOWED",
                                                       "SOFT_SHADOWS"};
  std::string out;
  for (unsigned i = 0; i < kLitFeatureCount; ++i)
    if (features & (1u << i)) out += std::string("#define ") + kNames[i] + " 1\n";
  return out;
}

namespace {
/// `source` with `defines` after its first line (the `#version` line, which must stay first).
std::string WithDefines(const char* source, const std::string& defines) {
  std::string s = source;
  size_t eol = s.find('\n');
  s.insert(eol == std::string::npos ? s.size() : eol + 1, defines);
  return s;
}
}  // namespace

bool LitPrograms::Build(Variant& v, bool merged, unsigned features, std::string* error) {
  // Set before the build, so a variant that fails is not compiled again on each draw.
  v.tried = true;
  std::string defines = LitDefines(features);
  std::string vertex = WithDefines(merged ? gl::kLitMergedVertex : gl::kLitVertex, defines);
  std::string fragment = WithDefines(gl::kLitFragment, defines);
  std::string name = merged ? "lit merged" : "lit";
  // Collects the macro names for the program's name, stepping over the 8 characters of "#define "
  // and stopping at the next space, as in "lit TEXTURED SHADOWED".
  for (size_t at = 0; (at = defines.find("#define ", at)) != std::string::npos; at += 8)
    name += " " + defines.substr(at + 8, defines.find(' ', at + 8) - at - 8);
  v.ok = v.program.Build(name, vertex.c_str(), fragment.c_str(), error);
  if (!v.ok) return false;
  v.program.Use();
  // Sampler units are kept by the program object, so setting them once after linking is enough.
  v.program.Set("u_tex", 0);
  v.program.Set("u_shadowMap", 1);
  // The shared stamp starts at 1, so 0 marks the uniforms as not yet uploaded.
  v.frameStamp = 0;
  return true;
}

bool LitPrograms::Init(std::string* error) {
  const unsigned fullest = kLitTextured | kLitShadowed | kLitMovingShadowed;
  for (int merged = 0; merged < 2; ++merged)
    if (!Build(variants_[merged][fullest], merged != 0, fullest, error)) return false;
  return true;
}

void LitPrograms::Release() {
  for (auto& kind : variants_)
    for (Variant& v : kind) {
      v.program.Release();
      // Clearing `tried` lets Use build the variant again after a release.
      v.tried = v.ok = false;
      v.frameStamp = 0;
    }
}

void LitPrograms::SetFrame(const LitFrameUniforms& frame) {
  frame_ = frame;
  ++stamp_;
}

gl::Program* LitPrograms::Use(bool merged, unsigned features) {
  // The mask keeps the index within the 32 variants of a kind.
  Variant& v = variants_[merged ? 1 : 0][features & (kVariants - 1)];
  if (!v.tried) {
    std::string error;
    if (!Build(v, merged, features, &error))
      Debug::LogError("RenderSystem: a lit shader variant did not build, its meshes are not drawn: " + error);
  }
  if (!v.ok) return nullptr;
  v.program.Use();
  if (v.frameStamp != stamp_) {
    Apply(v.program);
    v.frameStamp = stamp_;
  }
  return &v.program;
}

void LitPrograms::Apply(gl::Program& p) const {
  const LitFrameUniforms& f = frame_;
  p.Set("u_viewProj", f.viewProj);
  p.Set("u_lightViewProj", f.lightViewProj);
  p.Set("u_movingLightViewProj", f.movingLightViewProj);
  p.Set("u_camPos", f.camPos);
  p.Set("u_toLight", f.toLight);
  p.Set("u_lightColor", f.lightColor);
  p.Set("u_ambientSky", f.ambientSky);
  p.Set("u_ambientGround", f.ambientGround);
  p.Set("u_shadowStrength", f.shadowStrength);
  p.Set("u_shadowTexel", f.shadowTexel);
  p.Set("u_stillRegion", f.stillRegion);
  p.Set("u_movingRegion", f.movingRegion);
  p.Set("u_movingInner", f.movingInner);
  p.Set("u_normalOffset", f.normalOffset);
  p.Set("u_fog", f.fog ? 1 : 0);
  p.Set("u_fogColor", f.fogColor);
  p.Set("u_fogRange", f.fogRange);
}

}  // namespace engine::render_detail
