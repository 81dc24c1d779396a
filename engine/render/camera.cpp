/*
 * Finds the enabled cameras, converts points between world, viewport and screen, and decides what
 * is in view. The conversions depend on pixelRect, whose aspect ratio feeds both the projection
 * and its inverse, ViewportToWorldPoint. Screen versions wrap the viewport ones by applying or
 * removing the pixel rectangle. Matrices are not cached, so results follow field and transform
 * changes at once, but ShouldDraw rebuilds the frustum for each box that reaches its last test.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/stable_insertion_sort.h"
#include "engine/render/render_world.h"

namespace engine {

REFLECT(Camera, fieldOfView, nearClipPlane, farClipPlane, layerCullDistances, clearColor, depth, clearFlags,
        cullingMask, rect, drawOverUI);

namespace {
Vector2 ScreenSizeOrDefault() {
  Vector2 s = Input::screenSize();
  if (s.x <= 0 || s.y <= 0) return {1280, 720};
  return s;
}
}  // namespace

void Camera::Awake() { RenderWorld::Get().cameras.Add(this); }

Camera* Camera::main() {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return nullptr;
  if (Camera* tagged = world->cameras.FindActive([](Camera& c) { return c.CompareTag("MainCamera"); })) return tagged;
  return world->cameras.FindActive([](Camera&) { return true; });
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (RenderWorld* world = RenderWorld::Find()) world->cameras.ForEachActive([&](Camera& c) { out.push_back(&c); });
  StableInsertionSort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Rect Camera::pixelRect() const {
  Vector2 s = ScreenSizeOrDefault();
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  // Clamps the far corner rather than the size, so a rect hanging off the screen is cut, not
  // shifted: x = -0.25 with width 0.5 keeps 0 to 0.25, which is 320 of 1280 pixels.
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 16.0f / 9.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  Quaternion q = transform().rotation();
  return Matrix4x4::LookAt(transform().position(), q * Vector3::forward(), q * Vector3::up());
}

Matrix4x4 Camera::projectionMatrix() const {
  float n = std::max(nearClipPlane, 1e-4f);
  // Far stays slightly beyond near, since equal planes would make the projection divide by zero.
  float f = std::max(farClipPlane, n * 1.001f);
  return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4{cam.x, cam.y, cam.z, 1.0f};
  // A point level with the camera has w = 0, so a tiny value replaces it in the division. The
  // returned z is the camera-space depth, negative for points behind.
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, cam.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // Must clamp the angle as projectionMatrix does, or the two directions would disagree. At 60
  // degrees t is about 0.577, so the top edge (v.y = 1) at depth 10 lies 5.77 above the view axis.
  float t = std::tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * Mathf::Deg2Rad * 0.5f);
  Vector3 cam{(v.x * 2.0f - 1.0f) * v.z * t * aspect(), (v.y * 2.0f - 1.0f) * v.z * t, v.z};
  return transform().position() + transform().rotation() * cam;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  Rect r = pixelRect();
  float vx = r.width > 0 ? (s.x - r.x) / r.width : 0.5f;
  float vy = r.height > 0 ? (s.y - r.y) / r.height : 0.5f;
  return ViewportToWorldPoint({vx, vy, s.z});
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  // Two points on the same sight line, one unit apart in depth, give the direction; the incoming
  // v.z is not used.
  Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
  Rect r = pixelRect();
  float vx = r.width > 0 ? (s.x - r.x) / r.width : 0.5f;
  float vy = r.height > 0 ? (s.y - r.y) / r.height : 0.5f;
  return ViewportPointToRay({vx, vy, 0});
}

float Camera::CullDistanceForLayer(int layer) const {
  if (layer < 0 || layer >= kLayerCount || static_cast<size_t>(layer) >= layerCullDistances.size())
    return farClipPlane;
  float d = layerCullDistances[static_cast<size_t>(layer)];
  return (d > 0 && d < farClipPlane) ? d : farClipPlane;
}

bool Camera::ShouldDraw(const Bounds& b, int layer) const {
  if (layer < 0 || layer >= kLayerCount) return false;
  // The range check above must come first, because shifting by a negative count or by 32 and more
  // is undefined. The unsigned 1u keeps layer 31 valid.
  if (!(static_cast<unsigned>(cullingMask) & (1u << layer))) return false;
  float limit = CullDistanceForLayer(layer);
  if ((b.center - transform().position()).sqrMagnitude() > limit * limit) return false;
  return Frustum::FromMatrix(projectionMatrix() * worldToCameraMatrix()).Intersects(b);
}

}  // namespace engine
