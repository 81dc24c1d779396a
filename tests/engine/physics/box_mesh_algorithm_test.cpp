// A box against a triangle mesh: when the shortcut may skip Bullet's walk, and that a box driven over a track piece
// moves exactly as with Bullet's own algorithm.
#include "engine/physics/box_mesh_algorithm.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/bullet_replay_fixture.h"

namespace engine {
namespace {

using BoxMeshAlgorithmTest = BulletReplayFixture;

btTransform T(btVector3 at, btQuaternion turn = btQuaternion::getIdentity()) { return btTransform(turn, at); }

const btTransform kMeshMoved(btQuaternion(btVector3(0, 1, 0), 0.5f), btVector3(100, 2, -50));

TEST_F(BoxMeshAlgorithmTest, ClearOnlyWhenEveryTriangleNearTheBoxIsFartherThanTheDistance) {
  const btBoxShape body(btVector3(0.81f, 0.28f, 1.775f));
  const float slope = std::atan(0.3f);
  const btVector3 slopeUp = btVector3(0, 1, -0.3f).normalized();
  struct Case {
    const char* what;
    btTransform pose;  // in the mesh's frame
    bool clear;
  } cases[] = {
      {"riding 25 cm over the road", T({0, 0.53f, 0}), true},
      {"resting on the road", T({0, 0.29f, 0}), false},
      {"sunk into the road", T({0, 0.1f, 0}), false},
      {"turned across the road, 25 cm over it", T({0, 0.53f, 0}, btQuaternion(btVector3(0, 1, 0), 0.8f)), true},
      {"rolled 20 degrees, its low edge 5 cm over the road",
       T({0, 0.05f + 0.81f * std::sin(0.349f) + 0.28f * std::cos(0.349f), 0}, btQuaternion(btVector3(0, 0, 1), 0.349f)),
       false},
      {"25 cm over the slope, pitched with it",
       T(btVector3(0, 1.5f, 15) + slopeUp * 0.53f, btQuaternion(btVector3(1, 0, 0), -slope)), true},
      {"level at the foot of the slope, its nose into it", T({0, 0.53f, 11.5f}), false},
      {"past the crest, 25 cm over the top", T({0, 3.53f, 21.5f}), true},
      {"30 cm from the rail", T({4 - 0.81f - 0.3f, 0.53f, -5}), true},
      {"brushing the rail", T({4 - 0.81f - 0.02f, 0.53f, -5}), false},
      {"off the end of the mesh", T({0, 0.29f, 60}), true},
  };
  for (const btTransform& meshPose : {btTransform::getIdentity(), kMeshMoved}) {
    auto w = MakeWorld(true, meshPose);
    for (const Case& c : cases)
      EXPECT_EQ(BoxMeshAlgorithm::Clear(&body, meshPose * c.pose, w->mesh.get(), meshPose, 0.1f), c.clear)
          << c.what << (meshPose.getOrigin().isZero() ? "" : " (mesh moved and turned)");
  }
}

TEST_F(BoxMeshAlgorithmTest, ABoxDrivenOverTheTrackMovesAsWithBulletsOwnAlgorithm) {
  // Held up like a car on its wheels, it glides over the road, runs into the slope, then falls and tumbles.
  for (const btTransform& meshPose : {btTransform::getIdentity(), kMeshMoved}) {
    const btTransform start = meshPose * btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, -15));
    const btVector3 velocity = meshPose.getBasis() * btVector3(0.5f, 0, 12);
    const Replay r = Drive(false, meshPose, start, velocity, 300, 150);
    EXPECT_EQ(r.differing, 0) << "of " << r.steps << " steps";
    EXPECT_GT(r.clear, 50) << "the box rode clear of the mesh";
    EXPECT_GT(r.touching, 50) << "and touched it";
  }
}

}  // namespace
}  // namespace engine
