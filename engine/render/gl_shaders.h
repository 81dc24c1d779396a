// Vaulter render — the GLSL programs of the 3D pass (internal to engine/render).
//
// Lighting is done in linear light with a gamma of 2: colours are squared on the way in (material colours on the
// CPU, texels and vertex colours in the shaders) and the square root is written out. That is close to sRGB's curve
// and costs a multiply instead of pow(), which matters a great deal to software renderers.
#pragma once

namespace engine::gl {

// ---- Lit meshes ----
// Each program is built in variants (lit_programs.h): the lines after `#version` define the features it has,
// UNLIT, TEXTURED, SHADOWED (the still scenery's map), MOVING_SHADOWED (the map round the moving casters) and
// SOFT_SHADOWS. A variant computes nothing it does not use: a software renderer would pay for it all.

// Instanced meshes.
inline constexpr const char* kLitVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_emission;

uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform mat4 u_movingLightViewProj;
uniform vec2 u_texScale;
uniform float u_normalOffset;
uniform int u_vertexColors;

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_albedo;
out vec3 v_emission;
out vec3 v_shadowPos;
out vec3 v_movingShadowPos;

void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 world = m * vec4(a_pos, 1.0);
  // Inverse-transpose of a rotation-and-scale matrix without building it: divide by the squared axis lengths.
  vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
  vec3 n = normalize(mat3(m) * (a_normal / max(s2, vec3(1e-10))));
  v_world = world.xyz;
  v_normal = n;
  v_uv = a_uv * u_texScale;
  vec4 albedo = i_color;
  if (u_vertexColors == 1) albedo *= vec4(a_color.rgb * a_color.rgb, a_color.a);
  v_albedo = albedo;
  v_emission = i_emission.rgb;
  // Looking the shadow up a little off the surface keeps slopes free of acne.
  // Both light projections are orthographic (w stays 1), so three numbers carry a position in a map.
  vec4 lifted = vec4(world.xyz + n * u_normalOffset, 1.0);
  v_shadowPos = (u_lightViewProj * lifted).xyz;
  v_movingShadowPos = (u_movingLightViewProj * lifted).xyz;
  gl_Position = u_viewProj * world;
}
)GLSL";

// Merged batches: vertices already in world space, colour and emission per vertex.
inline constexpr const char* kLitMergedVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec3 i_emission;

uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform mat4 u_movingLightViewProj;
uniform vec2 u_texScale;
uniform float u_normalOffset;
uniform int u_vertexColors;

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_albedo;
out vec3 v_emission;
out vec3 v_shadowPos;
out vec3 v_movingShadowPos;

void main() {
  v_world = a_pos;
  v_normal = a_normal;
  v_uv = a_uv * u_texScale;
  vec4 albedo = i_color;
  if (u_vertexColors == 1) albedo *= vec4(a_color.rgb * a_color.rgb, a_color.a);
  v_albedo = albedo;
  v_emission = i_emission;
  vec4 lifted = vec4(a_pos + a_normal * u_normalOffset, 1.0);
  v_shadowPos = (u_lightViewProj * lifted).xyz;
  v_movingShadowPos = (u_movingLightViewProj * lifted).xyz;
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)GLSL";

// Outputs a variant does not read are dropped when the program is linked, so the vertex shaders need no switches.
inline constexpr const char* kLitFragment = R"GLSL(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_albedo;
in vec3 v_emission;
in vec3 v_shadowPos;
in vec3 v_movingShadowPos;

uniform sampler2D u_tex;
uniform sampler2DShadow u_shadowMap;  // both maps side by side in one depth texture (shadow_pass.cpp)
uniform vec4 u_stillRegion;           // where each map lies in it: scale, offset
uniform vec4 u_movingRegion;
uniform float u_movingInner;          // how far out (in the moving map's -1…1) its lookups are taken
uniform vec3 u_toLight;       // unit vector towards the sun
uniform vec3 u_lightColor;    // linear, times intensity
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;   // one texel of the shadow texture
uniform vec3 u_camPos;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;      // start, end
uniform int u_fog;
uniform int u_transparent;

out vec4 o_color;

#if defined(SHADOWED) || defined(MOVING_SHADOWED)
/// How much sun reaches the point (1 lit, 0 in shadow), from a single lookup: where the map round the moving
/// casters covers it, that map (it holds the still casters within its reach too), elsewhere the still scenery's.
float SunVisibility(float viewDistance) {
#ifdef SHADOWED
  vec3 p = v_shadowPos;
  vec4 region = u_stillRegion;
  vec2 edge = abs(p.xy);
  float border = max(edge.x, edge.y);
  // The scenery's shadows fade out towards the edge of the shadowed area instead of cutting off.
  float fade = smoothstep(0.8, 1.0, border);
#else
  vec3 p = vec3(0.0);
  vec4 region = u_stillRegion;
  float border = 2.0;  // outside the moving casters' map: lit
  float fade = 1.0;
#endif
#ifdef MOVING_SHADOWED
  vec2 movingEdge = abs(v_movingShadowPos.xy);
  bool inMoving = max(movingEdge.x, movingEdge.y) < u_movingInner;
  p = inMoving ? v_movingShadowPos : p;
  region = inMoving ? u_movingRegion : region;
  border = inMoving ? 0.0 : border;
  fade = inMoving ? 0.0 : fade;
#endif
  if (border >= 1.0) return 1.0;
  p = p * 0.5 + 0.5;
  p.z = min(p.z, 1.0);  // beyond the map's far end: behind every caster it holds
  vec2 uv = p.xy * region.xy + region.zw;
#ifdef SOFT_SHADOWS
  float s;
  if (viewDistance < 14.0) {
    // Near the camera: four bilinear comparisons 1.5 texels apart, sixteen texels of soft penumbra.
    vec2 o = u_shadowTexel * 0.75;
    s = texture(u_shadowMap, vec3(uv + vec2(-o.x, -o.y), p.z));
    s += texture(u_shadowMap, vec3(uv + vec2(o.x, -o.y), p.z));
    s += texture(u_shadowMap, vec3(uv + vec2(-o.x, o.y), p.z));
    s += texture(u_shadowMap, vec3(uv + vec2(o.x, o.y), p.z));
    s *= 0.25;
  } else {
    s = texture(u_shadowMap, vec3(uv, p.z));
  }
#else
  // One bilinear comparison, the hardware's 2×2 filter: as soft as a pixel wherever a texel is smaller than one.
  float s = texture(u_shadowMap, vec3(uv, p.z));
#endif
  return mix(s, 1.0, fade);
}
#endif

void main() {
  vec4 albedo = v_albedo;
#ifdef TEXTURED
  vec4 tex = texture(u_tex, v_uv);
  albedo *= vec4(tex.rgb * tex.rgb, tex.a);
#endif
  vec3 camDelta = u_camPos - v_world;
  float viewDistance = length(camDelta);
#ifdef UNLIT
  vec3 color = albedo.rgb;
#else
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float ndl = dot(n, u_toLight);
  float diffuse = max(ndl, 0.0);
  float sun = 1.0;
#if defined(SHADOWED) || defined(MOVING_SHADOWED)
  sun = mix(1.0, SunVisibility(viewDistance), u_shadowStrength);
#endif
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  vec3 toCam = camDelta / max(viewDistance, 1e-4);
  vec3 h = normalize(u_toLight + toCam);
  float shine = max(dot(n, h), 0.0);
  shine *= shine; shine *= shine; shine *= shine; shine *= shine; shine *= shine;  // ^32
  shine *= 0.25 * step(0.0, ndl);
  vec3 color = albedo.rgb * (ambient + u_lightColor * (diffuse * sun)) + u_lightColor * (shine * sun);
#endif
  color += v_emission;
  if (u_fog == 1) {
    float f = clamp((viewDistance - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-3), 0.0, 1.0);
    color = mix(color, u_fogColor, f * f * (3.0 - 2.0 * f));
  }
  o_color = vec4(sqrt(max(color, vec3(0.0))), u_transparent == 1 ? albedo.a : 1.0);
}
)GLSL";

// ---- Shadow casters (depth only) ----
inline constexpr const char* kShadowVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
uniform mat4 u_lightViewProj;
void main() { gl_Position = u_lightViewProj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0)); }
)GLSL";

inline constexpr const char* kShadowFragment = R"GLSL(#version 330 core
void main() {}
)GLSL";

// ---- Sky, each frame: one triangle covering the screen at the far plane, one cube map lookup per pixel ----
// The view direction is interpolated from the corners (it is affine across the far plane), so a pixel costs a
// single texture fetch: the cube already holds the finished colour, gamma included.
inline constexpr const char* kSkyVertex = R"GLSL(#version 330 core
uniform mat4 u_invViewProj;
uniform vec3 u_camPos;
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
  v_dir = far.xyz / far.w - u_camPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

inline constexpr const char* kSkyFragment = R"GLSL(#version 330 core
in vec3 v_dir;
uniform samplerCube u_cube;
out vec4 o_color;
void main() { o_color = vec4(texture(u_cube, v_dir).rgb, 1.0); }
)GLSL";

// ---- Sky, once per look: the panorama (or the three colours), the sun and the horizon haze into a cube face ----
// Drawn into each face of the cube in turn; a face pixel's direction is u_faceZ + s u_faceX + t u_faceY.
inline constexpr const char* kSkyBakeVertex = R"GLSL(#version 330 core
uniform vec3 u_faceX;
uniform vec3 u_faceY;
uniform vec3 u_faceZ;
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_dir = u_faceZ + p.x * u_faceX + p.y * u_faceY;
  gl_Position = vec4(p, 0.0, 1.0);
}
)GLSL";

inline constexpr const char* kSkyBakeFragment = R"GLSL(#version 330 core
in vec3 v_dir;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform int u_useTexture;
uniform sampler2D u_tex;
uniform vec3 u_toLight;
uniform vec3 u_sunColor;
uniform int u_fog;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
  vec3 dir = normalize(v_dir);
  vec3 c;
  float open = 1.0;  // how much of the sun shows through: the picture's alpha (clouds lower it)
  if (u_useTexture == 1) {
    float u = atan(dir.z, dir.x) / 6.2831853 + 0.5;
    float v = 0.5 + asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927;  // the picture's top row is straight up
    vec4 t = textureLod(u_tex, vec2(u, v), 0.0);
    c = t.rgb * t.rgb;
    open = t.a;
  } else if (dir.y >= 0.0) {
    c = mix(u_horizon, u_top, sqrt(dir.y));
  } else {
    c = mix(u_horizon, u_bottom, sqrt(-dir.y));
  }
  // The sun: a bright disc in a wide warm glow; a cloud in front hides the disc and dims the glow.
  float sd = max(dot(dir, u_toLight), 0.0);
  float glow = pow(sd, 24.0);
  float disc = pow(sd, 1024.0);
  c += u_sunColor * (disc * 4.0 * open + glow * 0.18 * (0.35 + 0.65 * open));
  // Haze gathers at the horizon, where the fog of the ground meets the sky.
  if (u_fog == 1) c = mix(c, u_fogColor, (1.0 - smoothstep(0.0, 0.22, abs(dir.y))) * 0.85);
  o_color = vec4(sqrt(max(c, vec3(0.0))), 1.0);
}
)GLSL";

// ---- Scenery far below the road (instanced): lit and fogged per vertex, no texture and no shadows ----
// The world under a floating track fills much of the screen but is only ever seen through the haze, so its
// pixels get the cheapest shading there is: the finished colour the vertices carry. Its meshes are tessellated
// finely enough (tens of metres) for the fog to follow the distance from vertex to vertex.
inline constexpr const char* kSceneryVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_emission;
uniform mat4 u_viewProj;
uniform vec3 u_camPos;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;  // start, end
uniform int u_fog;
uniform int u_vertexColors;
uniform int u_unlit;
out vec3 v_color;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 world = m * vec4(a_pos, 1.0);
  vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
  vec3 n = normalize(mat3(m) * (a_normal / max(s2, vec3(1e-10))));
  vec3 albedo = i_color.rgb;
  if (u_vertexColors == 1) albedo *= a_color.rgb * a_color.rgb;
  vec3 light = u_unlit == 1 ? vec3(1.0)
                            : mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5) + u_lightColor * max(dot(n, u_toLight), 0.0);
  vec3 c = albedo * light + i_emission.rgb;
  if (u_fog == 1) {
    float f = clamp((length(world.xyz - u_camPos) - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-3), 0.0, 1.0);
    c = mix(c, u_fogColor, f * f * (3.0 - 2.0 * f));
  }
  v_color = sqrt(max(c, vec3(0.0)));
  gl_Position = u_viewProj * world;
}
)GLSL";

inline constexpr const char* kSceneryFragment = R"GLSL(#version 330 core
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)GLSL";

// ---- Particles (instanced camera-facing quads) ----
inline constexpr const char* kParticleVertex = R"GLSL(#version 330 core
layout(location = 0) in vec2 a_corner;      // -1 … 1
layout(location = 1) in vec4 i_posSize;     // world position, size
layout(location = 2) in vec4 i_color;       // linear, straight alpha
layout(location = 3) in vec4 i_axisSpin;    // streak axis (world, length included), spin angle
uniform mat4 u_viewProj;
uniform vec3 u_camPos;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_corner;
out vec4 v_color;
out float v_dist;
void main() {
  vec3 p = i_posSize.xyz;
  float half_ = i_posSize.w * 0.5;
  vec3 axis = i_axisSpin.xyz;
  vec3 world;
  if (dot(axis, axis) > 1e-8) {
    // A streak: long along the motion, thin across it, turned to face the camera.
    vec3 toCam = normalize(u_camPos - p);
    vec3 side = cross(axis, toCam);
    float sl = length(side);
    side = sl > 1e-6 ? side / sl : u_camRight;
    world = p + side * (a_corner.x * half_) + axis * (a_corner.y * 0.5) + normalize(axis) * (a_corner.y * half_);
  } else {
    float s = sin(i_axisSpin.w), c = cos(i_axisSpin.w);
    vec2 r = vec2(c * a_corner.x - s * a_corner.y, s * a_corner.x + c * a_corner.y);
    world = p + (u_camRight * r.x + u_camUp * r.y) * half_;
  }
  v_corner = a_corner;
  v_color = i_color;
  v_dist = length(world - u_camPos);
  gl_Position = u_viewProj * vec4(world, 1.0);
}
)GLSL";

inline constexpr const char* kParticleFragment = R"GLSL(#version 330 core
in vec2 v_corner;
in vec4 v_color;
in float v_dist;
uniform int u_streak;
uniform int u_fog;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
out vec4 o_color;
void main() {
  float a;
  if (u_streak == 1) {
    a = (1.0 - abs(v_corner.x)) * (1.0 - v_corner.y * v_corner.y);
  } else {
    float r2 = dot(v_corner, v_corner);
    a = max(1.0 - r2, 0.0);
    a *= a;
  }
  vec3 c = v_color.rgb;
  if (u_fog == 1) {
    float f = clamp((v_dist - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-3), 0.0, 1.0);
    c = mix(c, u_fogColor, f);
  }
  float alpha = v_color.a * a;
  if (alpha < 0.004) discard;
  o_color = vec4(sqrt(max(c, vec3(0.0))), alpha);
}
)GLSL";

}  // namespace engine::gl
