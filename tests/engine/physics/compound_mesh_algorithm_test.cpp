// A car body made of two boxes against a triangle mesh: it moves exactly as with Bullet's own algorithms.
#include "engine/physics/compound_mesh_algorithm.h"

#include <gtest/gtest.h>

#include "tests/engine/physics/bullet_replay_fixture.h"

namespace engine {
namespace {

using CompoundMeshAlgorithmTest = BulletReplayFixture;

TEST_F(CompoundMeshAlgorithmTest, ACarBodyDrivenOverTheTrackMovesAsWithBulletsOwnAlgorithms) {
  const btTransform moved(btQuaternion(btVector3(0, 1, 0), -1.2f), btVector3(-40, 7, 80));
  for (const btTransform& meshPose : {btTransform::getIdentity(), moved}) {
    // Gliding over the road, into the slope, then falling onto the rail side and tumbling.
    const btTransform start = meshPose * btTransform(btQuaternion(btVector3(0, 1, 0), 0.1f), btVector3(1, 0.8f, -15));
    const btVector3 velocity = meshPose.getBasis() * btVector3(0.8f, 0, 13);
    const Replay r = Drive(true, meshPose, start, velocity, 300, 150);
    EXPECT_EQ(r.differing, 0) << "of " << r.steps << " steps";
    EXPECT_GT(r.clear, 50) << "the body rode clear of the mesh";
    EXPECT_GT(r.touching, 20) << "and touched it";
  }
  // Off the end of the top: the body leaves the mesh's bounds, and its children's algorithms go.
  const Replay r = Drive(true, btTransform::getIdentity(), btTransform(btQuaternion::getIdentity(), btVector3(0, 3.8f, 32)),
                         btVector3(0, 0, 14), 120, 120);
  EXPECT_EQ(r.differing, 0) << "of " << r.steps << " steps";
  EXPECT_LT(r.clear + r.touching, r.steps) << "the body left the mesh's bounds";
}

}  // namespace
}  // namespace engine
