#include "engine/render/gallery_demo.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/dynamic_mesh.h"

namespace engine {

REFLECT(GalleryDemo, radius, speed, markWidth, step, prepaint, car);

Vector3 GalleryDemo::PointAt(float t) const {
  // Gerono's lemniscate: a figure-eight with a crossing at the origin.
  return {radius * std::sin(t), 0.03f, radius * 0.55f * std::sin(t) * std::cos(t) * 2.0f};
}

void GalleryDemo::Start() {
  mesh_ = Ref<DynamicMesh>(GetComponent<DynamicMesh>());
  // The curve is about 4.6 radii long; paint the first part at once.
  Advance(Mathf::Clamp01(prepaint) * 4.6f * radius);
}

void GalleryDemo::Update() { Advance(speed * Time::deltaTime()); }

void GalleryDemo::Advance(float distance) {
  DynamicMesh* dm = mesh_.get();
  if (!dm || step <= 0) return;
  carry_ += distance;
  while (carry_ >= step) {
    carry_ -= step;
    // Move t so that the point moves about `step` metres.
    Vector3 p0 = PointAt(t_);
    Vector3 d = PointAt(t_ + 0.01f) - p0;
    float dt = d.magnitude() > 1e-5f ? 0.01f * step / d.magnitude() : 0.01f;
    t_ += dt;
    Vector3 p = PointAt(t_);
    Vector3 ahead = (PointAt(t_ + dt) - p).normalized();
    Vector3 side = Vector3::Cross(Vector3::up(), ahead).normalized() * (markWidth * 0.5f);
    // Slip is strongest in the tight ends of the eight, where a real car would slide.
    float bend = std::fabs(std::sin(t_));
    float alpha = 0.25f + 0.55f * bend * bend;
    last_ = dm->AddStripEdge(last_, p - side, p + side, Color(0.06f, 0.06f, 0.07f, alpha), Vector3::up());
  }
  // The car rides smoothly at the head of the trail, between two edges.
  if (Transform* c = car.get()) {
    Vector3 p0 = PointAt(t_);
    Vector3 d = PointAt(t_ + 0.01f) - p0;
    float ahead = d.magnitude() > 1e-5f ? 0.01f * carry_ / d.magnitude() : 0.0f;
    Vector3 p = PointAt(t_ + ahead);
    Vector3 dir = (PointAt(t_ + ahead + 0.01f) - p).normalized();
    c->position(transform().TransformPoint(p));
    c->rotation(transform().rotation() * Quaternion::LookRotation(dir));
  }
}

}  // namespace engine
