// Two bare Bullet worlds side by side, one with Bullet's own algorithms and one with ours, holding the same track-like
// mesh (a road, a slope up to a crest, a flat top and a rail along the road): a body driven through both must move
// the same in every bit, step after step.
#pragma once

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/physics/box_mesh_algorithm.h"
#include "engine/physics/compound_mesh_algorithm.h"
#include "engine/physics/physics_world.h"

namespace engine {

/// The track piece, in the mesh's own frame: road y = 0 for z < 10, a slope rising 3 m up to z = 20, a flat top
/// beyond; a rail 0.8 m high along x = 4 the whole way.
struct TrackPiece {
  std::vector<btScalar> xyz;
  std::vector<int> tris;
  TrackPiece() {
    auto quad = [this](btVector3 a, btVector3 b, btVector3 c, btVector3 d) {
      const int base = static_cast<int>(xyz.size() / 3);
      for (const btVector3& v : {a, b, c, d}) xyz.insert(xyz.end(), {v.x(), v.y(), v.z()});
      tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const float z[] = {-20, -10, 0, 10, 12.5f, 15, 17.5f, 20, 30, 40};
    auto height = [](float at) { return at <= 10 ? 0.0f : at >= 20 ? 3.0f : (at - 10) * 0.3f; };
    for (int i = 0; i + 1 < 10; ++i) {
      const float z0 = z[i], z1 = z[i + 1], y0 = height(z0), y1 = height(z1);
      quad({-6, y0, z0}, {-6, y1, z1}, {4, y1, z1}, {4, y0, z0});
      quad({4, y0, z0}, {4, y1, z1}, {4, y1 + 0.8f, z1}, {4, y0 + 0.8f, z0});  // the rail's face
    }
  }
};

class BulletReplayFixture : public ::testing::Test {
 protected:
  struct World {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    std::unique_ptr<btCollisionObject> mesh;
    MeshGrid grid;
    ObjectTag tag;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btRigidBody> body;
    ~World() {
      if (body) world->removeRigidBody(body.get());
      if (mesh) world->removeCollisionObject(mesh.get());
    }
  };

  TrackPiece piece;

  /// A world with the track piece placed at `meshPose`; `ours` makes it use our algorithms, as the game's does.
  std::unique_ptr<World> MakeWorld(bool ours, const btTransform& meshPose) {
    auto w = std::make_unique<World>();
    btDefaultCollisionConstructionInfo info;
    info.m_customCollisionAlgorithmMaxElementSize =
        static_cast<int>(std::max(sizeof(BoxMeshAlgorithm), sizeof(CompoundMeshAlgorithm)));
    w->config = std::make_unique<btDefaultCollisionConfiguration>(info);
    w->dispatcher = std::make_unique<btCollisionDispatcher>(w->config.get());
    if (ours) {
      BoxMeshAlgorithm::Register(*w->dispatcher);
      CompoundMeshAlgorithm::Register(*w->dispatcher);
    }
    w->broadphase = std::make_unique<btDbvtBroadphase>();
    w->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    w->world = std::make_unique<btDiscreteDynamicsWorld>(w->dispatcher.get(), w->broadphase.get(), w->solver.get(),
                                                         w->config.get());
    w->world->setGravity(btVector3(0, -9.81f, 0));
    w->meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(piece.tris.size() / 3), piece.tris.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(piece.xyz.size() / 3), piece.xyz.data(), static_cast<int>(3 * sizeof(btScalar)));
    w->meshShape = std::make_unique<btBvhTriangleMeshShape>(w->meshData.get(), true, true);
    w->grid.Build(piece.xyz, piece.tris, btVector3(1, 1, 1));
    w->tag.grid = &w->grid;
    w->mesh = std::make_unique<btCollisionObject>();
    w->mesh->setCollisionShape(w->meshShape.get());
    w->mesh->setWorldTransform(meshPose);
    w->mesh->setUserPointer(&w->tag);
    w->world->addCollisionObject(w->mesh.get());
    return w;
  }

  /// A car-like body: one box (`compound` false) or a compound of a body box and a cabin box.
  static void AddCar(World& w, bool compound, const btTransform& pose, const btVector3& velocity) {
    auto body = std::make_unique<btBoxShape>(btVector3(0.81f, 0.28f, 1.775f));
    btCollisionShape* shape = body.get();
    w.shapes.push_back(std::move(body));
    if (compound) {
      auto cabin = std::make_unique<btBoxShape>(btVector3(0.72f, 0.26f, 1.05f));
      auto car = std::make_unique<btCompoundShape>(true, 2);
      car->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.03f, 0)), shape);
      car->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.56f, -0.25f)), cabin.get());
      shape = car.get();
      w.shapes.push_back(std::move(cabin));
      w.shapes.push_back(std::move(car));
    }
    btVector3 inertia;
    shape->calculateLocalInertia(1100, inertia);
    w.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1100, nullptr, shape, inertia));
    w.body->setWorldTransform(pose);
    w.body->setLinearVelocity(velocity);
    w.body->setActivationState(DISABLE_DEACTIVATION);
    w.world->addRigidBody(w.body.get());
  }

  /// What a replay saw.
  struct Replay {
    int steps = 0, differing = 0;  // steps, and steps whose pose or velocity differ in any bit
    int touching = 0, clear = 0;   // steps with a contact, and with none while the body was over the mesh
  };

  /// Drives the same car through both worlds, holding it up like a car on its wheels with a lift under its centre
  /// for `rideSteps` steps, then lets it fall and tumble.
  Replay Drive(bool compound, const btTransform& meshPose, const btTransform& start, const btVector3& velocity,
               int steps, int rideSteps) {
    auto bullet = MakeWorld(false, meshPose), ours = MakeWorld(true, meshPose);
    AddCar(*bullet, compound, start, velocity);
    AddCar(*ours, compound, start, velocity);
    Replay r;
    for (int i = 0; i < steps; ++i) {
      for (World* w : {bullet.get(), ours.get()}) {
        if (i < rideSteps) w->body->applyCentralForce(btVector3(0, 1100 * 9.81f, 0));
        w->world->stepSimulation(0.02f, 0, 0.02f);
      }
      const btTransform& a = bullet->body->getWorldTransform();
      const btTransform& b = ours->body->getWorldTransform();
      const btVector3 va = bullet->body->getLinearVelocity(), vb = ours->body->getLinearVelocity();
      const btVector3 wa = bullet->body->getAngularVelocity(), wb = ours->body->getAngularVelocity();
      auto contacts = [](const World& w) {
        int points = 0;
        for (int m = 0; m < w.dispatcher->getNumManifolds(); ++m)
          points += w.dispatcher->getManifoldByIndexInternal(m)->getNumContacts();
        return points;
      };
      const int points = contacts(*ours);
      // The same motion, and the same contact bookkeeping (the order of later contacts depends on it).
      const bool same = a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis() && va == vb && wa == wb &&
                        bullet->dispatcher->getNumManifolds() == ours->dispatcher->getNumManifolds() &&
                        contacts(*bullet) == points;
      r.differing += same ? 0 : 1;
      if (points > 0) ++r.touching;
      else if (ours->dispatcher->getNumManifolds() > 0) ++r.clear;
      ++r.steps;
    }
    return r;
  }
};

}  // namespace engine
