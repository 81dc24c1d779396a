// The road's geometry: surfaces face the right way, the ribbon has the road's width, kerbs go on curves, and the
// collider holds everything the car can touch.
#include "game/track/track_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using engine::Vector3;

// Builds the meshes of single segments and measures them vertex by vertex and triangle by
// triangle. Placed wraps one segment in a track of its own, lets TrackPath work out its pose, and
// returns a copy, since the path is gone when the function ends. The segment starts at the origin
// heading along +z, so on a straight the tests can read x as across the road, y as height and z as
// distance. FaceNormal gives the side a triangle faces from its winding alone, which the tests
// compare with stored normals or with fixed directions.
PlacedSegment Placed(SegmentDef s, float width = 12, Rails rails = Rails::None) {
  TrackData data;
  data.road.width = width;
  data.road.rails = rails;
  data.segments = {s};
  return TrackPath(data).segments()[0];
}

// Leaves the type at its default, which the tests count on being a straight.
SegmentDef Straight(float length) {
  SegmentDef s;
  s.length = length;
  return s;
}
// Has a bank, so the winding checks also cover tilted surfaces, and leaves kerbs unset, so the
// curve's own default applies.
SegmentDef Curve(bool right) {
  SegmentDef s;
  s.type = SegmentType::Curve;
  s.turnRight = right;
  s.radius = 25;
  s.angle = 90;
  s.bank = 10;
  return s;
}

// Triangle tri owns the indices from tri * 3 on, so triangle 2 uses entries 6, 7 and 8. The order
// of the corners sets the sign: (0,0,0), (0,0,1), (1,0,0) gives (0,1,0), facing up, and swapping
// the last two gives a face pointing down.
Vector3 FaceNormal(const MeshData& m, size_t tri) {
  const Vector3& a = m.vertices[static_cast<size_t>(m.triangles[tri * 3])];
  const Vector3& b = m.vertices[static_cast<size_t>(m.triangles[tri * 3 + 1])];
  const Vector3& c = m.vertices[static_cast<size_t>(m.triangles[tri * 3 + 2])];
  return Vector3::Cross(b - a, c - a).normalized();
}

// Every triangle's winding agrees with the normals stored at its corners (the renderer culls the other side).
void ExpectWindingMatchesNormals(const MeshData& m, const char* part) {
  for (size_t t = 0; t < m.triangles.size() / 3; ++t) {
    Vector3 n = FaceNormal(m, t);
    Vector3 stored = m.normals[static_cast<size_t>(m.triangles[t * 3])];
    // 0.5 is the cosine of 60 degrees, which leaves room for normals smoothed across faces, while
    // a flipped triangle gives a negative value. An empty mesh passes without a check, so a part
    // that a segment lacks does no harm here.
    EXPECT_GT(Vector3::Dot(n, stored), 0.5f) << part << " triangle " << t;
  }
}

TEST(TrackMeshTest, EveryPartFacesOutwards) {
  // Right and left curves are both built, because mirroring a shape can reverse its winding.
  for (const SegmentDef& s : {Straight(30), Curve(true), Curve(false)}) {
    SegmentMeshes m = BuildSegmentMeshes(Placed(s, 12, Rails::Both), {}, true, true);
    ExpectWindingMatchesNormals(m.road, "road");
    ExpectWindingMatchesNormals(m.stripes, "stripes");
    ExpectWindingMatchesNormals(m.kerbs, "kerbs");
    ExpectWindingMatchesNormals(m.slab, "slab");
    ExpectWindingMatchesNormals(m.rails, "rails");
  }
}

TEST(TrackMeshTest, RoadSurfaceFacesUpAndSpansTheWidth) {
  const float widths[] = {4, 12, 30};
  for (float w : widths) {
    PlacedSegment seg = Placed(Straight(20), w);
    SegmentMeshes m = BuildSegmentMeshes(seg, {}, false, false);
    ASSERT_FALSE(m.road.empty());
    // The limits start beyond any vertex, so the first one replaces both.
    float minX = 1e9f, maxX = -1e9f;
    for (const Vector3& v : m.road.vertices) {
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
      EXPECT_NEAR(v.y, 0, 1e-5f);
    }
    for (size_t t = 0; t < m.road.triangles.size() / 3; ++t) EXPECT_GT(FaceNormal(m.road, t).y, 0.99f);
    // One band lies along each edge, so the asphalt is the width less two bands, while the
    // stripes' outer edges must span the full width.
    const float band = EdgeBandWidth(w);
    EXPECT_NEAR(maxX - minX, w - 2 * band, 1e-4f) << "asphalt between the bands, width " << w;
    // The stripes take the rest out to the edge.
    float sMin = 1e9f, sMax = -1e9f;
    for (const Vector3& v : m.stripes.vertices) {
      sMin = std::min(sMin, v.x);
      sMax = std::max(sMax, v.x);
    }
    EXPECT_NEAR(sMax - sMin, w, 1e-4f);
  }
}

TEST(TrackMeshTest, KerbsOnCurvesStripesOnStraights) {
  SegmentMeshes straight = BuildSegmentMeshes(Placed(Straight(30)), {}, false, false);
  EXPECT_FALSE(straight.stripes.empty());
  EXPECT_TRUE(straight.kerbs.empty());
  SegmentMeshes curve = BuildSegmentMeshes(Placed(Curve(true)), {}, false, false);
  EXPECT_TRUE(curve.stripes.empty());
  EXPECT_FALSE(curve.kerbs.empty());
  SegmentDef plain = Curve(false);
  // An explicit false overrides the curve's default, and the edge then gets stripes instead of
  // kerbs.
  plain.kerbs = false;
  SegmentMeshes noKerbs = BuildSegmentMeshes(Placed(plain), {}, false, false);
  EXPECT_TRUE(noKerbs.kerbs.empty());
  EXPECT_FALSE(noKerbs.stripes.empty());
}

TEST(TrackMeshTest, SlabHangsBelowTheRoadByItsDepth) {
  RibbonStyle style;
  style.slabDepth = 2.5f;
  SegmentMeshes m = BuildSegmentMeshes(Placed(Straight(20)), style, true, true);
  float lowest = 1e9f;
  // The road of a flat straight lies at y = 0, so the lowest slab vertex is the depth itself,
  // negated.
  for (const Vector3& v : m.slab.vertices) lowest = std::min(lowest, v.y);
  EXPECT_NEAR(lowest, -2.5f, 1e-4f);
  // Capped at both ends: some slab faces look backwards and some forwards.
  bool back = false, front = false;
  for (size_t t = 0; t < m.slab.triangles.size() / 3; ++t) {
    Vector3 n = FaceNormal(m.slab, t);
    // The straight runs along z, so only an end cap has a normal pointing almost fully along it.
    back |= n.z < -0.99f;
    front |= n.z > 0.99f;
  }
  EXPECT_TRUE(back);
  EXPECT_TRUE(front);
  SegmentMeshes open = BuildSegmentMeshes(Placed(Straight(20)), style, false, false);
  // With both cap flags off, no face may look along the road.
  for (size_t t = 0; t < open.slab.triangles.size() / 3; ++t) EXPECT_LT(std::fabs(FaceNormal(open.slab, t).z), 0.5f);
}

TEST(TrackMeshTest, RailsWhereAsked) {
  struct Case {
    Rails rails;
    bool left, right;
  };
  for (const Case& c : {Case{Rails::None, false, false}, Case{Rails::Left, true, false}, Case{Rails::Right, false, true},
                        Case{Rails::Both, true, true}}) {
    SegmentMeshes m = BuildSegmentMeshes(Placed(Straight(20), 10, c.rails), {}, false, false);
    bool left = false, right = false;
    for (const Vector3& v : m.rails.vertices) {
      // The road is 10 m wide with its edges at x = -5 and 5, so a vertex above 0.5 m and beyond 4
      // m to one side belongs to the rail there.
      if (v.y > 0.5f && v.x < -4) left = true;
      if (v.y > 0.5f && v.x > 4) right = true;
    }
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

TEST(TrackMeshTest, TheBarrierPictureRunsAlongTheRailsFromTheRoadUp) {
  // On both sides and both faces of a rail, across the picture is the height (road 0, top 1) and along it the
  // distance, a repeat every texture length; the narrow top takes one column, the plain top edge.
  RibbonStyle style;
  SegmentMeshes m = BuildSegmentMeshes(Placed(Straight(18), 10, Rails::Both), style, false, false);
  ASSERT_FALSE(m.rails.empty());
  for (size_t i = 0; i < m.rails.vertices.size(); ++i) {
    const Vector3 p = m.rails.vertices[i], n = m.rails.normals[i];
    const engine::Vector2 t = m.rails.uv[i];
    SCOPED_TRACE(::testing::Message() << "vertex " << i << " at " << p.x << ", " << p.y << ", " << p.z);
    // The coordinate goes on growing past 1 instead of wrapping: at twice the texture length it is
    // 2.
    EXPECT_NEAR(t.y, p.z / style.textureLength, 1e-4f);
    if (std::fabs(n.y) > 0.5f) EXPECT_NEAR(t.x, 0.97f, 1e-4f);                 // the top
    else EXPECT_NEAR(t.x, p.y / style.railHeight, 1e-4f);                      // a face
  }
}

TEST(TrackMeshTest, ColliderHoldsEveryPartAndGapsHaveNone) {
  // One cap is on and one off, so the totals below include a cap too.
  SegmentMeshes m = BuildSegmentMeshes(Placed(Curve(true), 12, Rails::Both), {}, true, false);
  size_t tris = 0, verts = 0;
  for (const MeshData* d : {&m.road, &m.stripes, &m.kerbs, &m.slab, &m.rails}) {
    // Counts indices, three to a triangle, to match colliderTriangles.
    tris += d->triangles.size();
    verts += d->vertices.size();
  }
  EXPECT_EQ(m.colliderTriangles.size(), tris);
  // Equal totals mean that vertices shared between parts are kept apart and not merged.
  EXPECT_EQ(m.colliderVertices.size(), verts);
  // Each part numbers its vertices from 0, so joining them has to shift the indices by the
  // vertices already added; none may point outside the joined list.
  for (int i : m.colliderTriangles) {
    ASSERT_GE(i, 0);
    ASSERT_LT(static_cast<size_t>(i), m.colliderVertices.size());
  }
  SegmentDef gap;
  gap.type = SegmentType::Gap;
  gap.length = 10;
  // A gap has nothing to drive on, so the car must find no collider there and fall.
  SegmentMeshes none = BuildSegmentMeshes(Placed(gap), {}, false, false);
  EXPECT_TRUE(none.colliderTriangles.empty());
  EXPECT_TRUE(none.road.empty());
}

}  // namespace
}  // namespace game
