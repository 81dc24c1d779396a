// Vaulter render — cameras: where the scene is seen from, and the maths between the world and the screen.
//
// Screen coordinates are pixels with the origin at the bottom-left (as Input::mousePosition), viewport coordinates
// run 0…1 across the camera's rectangle, and a screen point's z is its distance in front of the camera in world units.
// The screen size is Input::screenSize() (the window keeps it current; headless runs without one assume 1280 × 720).
//
// Several cameras may be enabled: they draw in order of `depth`, the highest last (on top).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/geometry.h"

namespace engine {

/// What a camera does with the picture before it draws (stored as an int in scenes).
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;

  // ---- Serialised fields ----
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Per-layer cull distances: objects of layer i further away than entry i are not drawn; 0 uses the far plane.
  std::vector<float> layerCullDistances = std::vector<float>(kLayerCount, 0.0f);
  /// Background when clearFlags is SolidColor (or when there is no sky).
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Drawing order among cameras: higher draws later, on top.
  float depth = 0.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  /// Layers drawn, one bit per layer (all by default).
  int cullingMask = -1;
  /// The part of the screen drawn into, in viewport units (x, y, width, height).
  Rect rect{0, 0, 1, 1};
  /// Drawn after the UI, over it (OverlayCameraPass): a 3D picture inside a panel, such as a car on a stand.
  bool drawOverUI = false;

  // ---- Finding cameras ----
  /// The enabled camera on an object tagged "MainCamera", else the first enabled camera; nullptr when none.
  static Camera* main();
  /// Every enabled camera, in drawing order (ascending depth, ties in wake order).
  static std::vector<Camera*> allCameras();

  // ---- Geometry ----
  /// The camera's rectangle on the screen, in pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  /// World to camera space (left-handed, +Z in front; scale of the transform ignored).
  Matrix4x4 worldToCameraMatrix() const;
  /// Camera space to OpenGL clip space.
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// A ray from the near plane through the screen point, pointing away from the camera.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // ---- Culling ----
  /// The distance beyond which objects of `layer` are not drawn: its entry of layerCullDistances when positive and
  /// nearer than the far plane, otherwise the far plane.
  float CullDistanceForLayer(int layer) const;
  /// Whether an object of `layer` with these world bounds is drawn: its layer is in the culling mask, its centre is
  /// within the layer's cull distance and its box touches the view frustum.
  bool ShouldDraw(const Bounds& worldBounds, int layer) const;

  void Awake() override;
};

}  // namespace engine
