// Vaulter render — the gallery's skid-mark painter: a figure-eight of tyre marks drawn into a DynamicMesh.
//
// Put it on an object at the world origin that has a DynamicMesh and a MeshRenderer (vertex colours, transparent).
// It drives an imaginary wheel round the figure-eight and lays a strip behind it, darker where the "slip" is
// stronger; an optional `car` object rides along at the head of the trail. When it starts it has already painted most
// of the loop, so the very first frames (and screenshots) show the marks.
#pragma once

#include "engine/core/object.h"

namespace engine {

class DynamicMesh;

class GalleryDemo : public Component {
 public:
  /// Half the length of the figure-eight, in metres.
  float radius = 7.0f;
  /// Metres per second along the curve.
  float speed = 5.0f;
  float markWidth = 0.4f;
  /// Distance between two strip edges.
  float step = 0.3f;
  /// Fraction of the loop painted before the first frame.
  float prepaint = 0.8f;
  /// Optional object moved along the head of the trail.
  Ref<Transform> car;

  void Start() override;
  void Update() override;

  /// Point of the figure-eight at parameter t (radians), on the ground plane of the object.
  Vector3 PointAt(float t) const;

 private:
  void Advance(float distance);
  Ref<DynamicMesh> mesh_;
  float t_ = 0;
  float carry_ = 0;
  int last_ = -1;
};

}  // namespace engine
