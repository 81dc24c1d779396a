// Vaulter render — the 3D pass: draws the current Runtime's scene into the window with OpenGL 3.3.
//
// Install it only when a window (and so a GL context) exists:  Runtime::Current().System<RenderSystem>();
// headless runs never create it, and every render component still works as plain data (see render_world.h).
//
// Each frame (frame step 7, OnRender), for every enabled camera from the lowest depth to the highest (cameras drawn
// over the UI wait for DrawOverlayCameras; none is drawn while a later system, the UI, hides the whole screen):
//   1 clear the camera's rectangle (sky, solid colour, depth only or nothing);
//   2 the sun's shadow map (once per frame, placed by the first camera, drawn before its clear so that a software
//     renderer gets the window's drawing as one batch): casters within reach of the camera,
//     into a 2048² depth map. Casters that have stood still for half a second are kept in a map of their own that
//     is redrawn only when they or the shadowed region change; the region follows the camera in steps. Moving
//     casters get a small map fitted round them, redrawn each frame with the still casters between them and the
//     sun, so that a lit pixel looks up one map, never both (the two lie side by side in one depth texture);
//   3 opaque meshes: culled (frustum, layer distance, mask), given a level of detail by their size on screen,
//     grouped by mesh and material, the groups drawn nearest first — small meshes merged on the CPU into one draw
//     per group, large ones instanced; each group's shader variant has only the texture and shadow lookups it
//     needs (lit_programs.h);
//   4 far scenery (materials marked vertexLit: lit per vertex, fogged, no shadows), front to back;
//   5 the sky, behind everything (only where nothing was drawn): one lookup per pixel into a cube map that holds
//     the look's panorama or gradient with the sun and the horizon haze, baked again only when the look changes;
//   6 transparent meshes, back to front; 7 particles.
// Lighting is forward: one directional light (diffuse, a soft specular, PCF shadows), a hemisphere of the ambient
// colour, emission, then linear fog; shading is done in linear light (gamma 2) and written gamma-encoded.
//
// GL state left for whoever draws next (the UI, at a higher order()):
//   framebuffer 0 bound; viewport = the whole drawable; scissor test off; depth test off, depth writes on, depth
//   function GL_LESS; blending off with glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); face culling off, front
//   face GL_CCW; polygon offset off; program 0; vertex array 0; GL_ARRAY_BUFFER 0; active texture unit 0 with no
//   2D texture bound (units 1–2 may still hold the shadow map and sky); colour mask all on.
#pragma once

#include <memory>

#include "engine/core/runtime.h"

namespace engine {

class RenderSystem : public RuntimeSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  /// The UI draws after the 3D pass with a higher order (it uses 100).
  int order() const override { return 0; }
  void OnRender() override;
  /// Draws the cameras marked drawOverUI over whatever the frame holds now (OverlayCameraPass calls it after the
  /// UI), with this frame's lights and shadows; OnRender leaves them out.
  void DrawOverlayCameras();

  /// What the last frame drew.
  struct Stats {
    int cameras = 0;
    int drawCalls = 0;        // instanced draws of the colour passes
    int meshesDrawn = 0;      // instances of the colour passes
    int meshesCulled = 0;     // renderers outside the view, beyond their layer distance or masked out
    int triangles = 0;        // of the colour passes
    int shadowDrawCalls = 0;
    int shadowCasters = 0;
    int particles = 0;
    int sceneryDrawCalls = 0; // far scenery (vertexLit materials), also counted in drawCalls
    int sceneryTriangles = 0; // far scenery, also counted in triangles
    int shadowTriangles = 0;  // drawn into the shadow maps this frame (kept maps that were not redrawn add none)
    int skyBakes = 0;         // times the sky was baked into its cube map
    int camerasHidden = 0;    // not drawn: a full-screen opaque picture of the UI hid them (HidesScreen)
    int handOffs = 0;         // times the queued drawing was handed to a software renderer's workers mid-frame
  };
  const Stats& stats() const;
  /// False after the GPU side failed to start (a shader did not compile): frames are only cleared.
  bool ok() const;
  /// Shadow-map resolution in texels (2048 by default); 0 switches shadows off.
  void SetShadowMapSize(int texels);
  /// Gets the GPU side ready ahead of the first frame that draws 3D, one piece per call (a loading screen calls it
  /// while its bar fills): the programs, then the shadow maps made and cleared, then the sky's cube map made and
  /// baked once. A software renderer fills fresh memory and compiles a shader's code on first use, tens of
  /// milliseconds that the first camera a player sees no longer pays. True while pieces remain; false at once
  /// without a GL context.
  bool WarmUp();

  /// The passes of a camera, for measuring what each costs: a benchmark switches them off one at a time.
  enum Pass : unsigned {
    kShadows = 1u << 0,
    kOpaque = 1u << 1,
    kScenery = 1u << 2,
    kSky = 1u << 3,
    kTransparent = 1u << 4,
    kParticles = 1u << 5,
  };
  /// Leaves the passes in `passes` (Pass bits) out of every frame from now on; 0 draws them all again.
  void SetPassesOff(unsigned passes);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

/// Whether a GL context that the renderer may use is current (the window clears this before it goes away, so that
/// GPU objects are not freed into a dead context).
namespace render_detail {
bool ContextAlive();
void SetContextAlive(bool alive);
}  // namespace render_detail

}  // namespace engine
