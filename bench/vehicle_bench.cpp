// Vehicle figures: the test track, headless, with the player car and eight more ray-cast-wheel cars, each driven
// round the route by its own autopilot. Budget: at least 200 simulated seconds per wall second on one core, and
// the nine cars at most 1.3× the time of a bare Bullet loop of nine btRaycastVehicles on the same ground (the test
// track's colliders copied into a world of its own), steered round the same route with a few lines of pursuit.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"

namespace {

constexpr double kBudget = 200.0;  // simulated seconds per wall second
constexpr double kBareBudget = 1.3;  // our nine cars' time over the bare Bullet loop's
constexpr double kFrame = 0.04;    // two physics steps per frame, as the headless autoplay runs

// The figures of the last (longest) run of each benchmark, printed against the budget at the end.
struct Figure {
  int cars = 0;
  double ratio = 0, simulated = 0;
  int respawns = 0;
};
std::vector<Figure>& Figures() {
  static std::vector<Figure> f(3);  // nine cars, one car, the bare Bullet loop of nine
  return f;
}

struct Track {
  engine::Runtime rt;
  std::vector<engine::CarController*> cars;
  std::vector<engine::Vector3> starts;
  std::vector<engine::Quaternion> headings;
  engine::Transform* route = nullptr;
  int respawns = 0;

  explicit Track(int extraCars) {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    engine::SceneManager::LoadScene("TestTrack");
    rt.RunFrame(0);
    engine::Autopilot* player = engine::EngageSceneAutopilot();
    player->loop = true;
    cars.push_back(player->car.get());
    starts.push_back(player->car->transform().position());
    headings.push_back(player->car->transform().rotation());
    route = player->route.get();
    const auto& targets = route->children();
    const int n = static_cast<int>(targets.size());
    for (int i = 0; i < extraCars; ++i) {
      // Spread round the lap, each on a target heading for the next one, every car of the five in turn.
      int at = 1 + (i * (n - 2)) / std::max(1, extraCars);
      engine::Vector3 p = targets[static_cast<size_t>(at)]->position();
      engine::Vector3 next = targets[static_cast<size_t>((at + 1) % n)]->position();
      engine::Quaternion heading = engine::Quaternion::LookRotation(engine::Vector3{next.x - p.x, 0, next.z - p.z});
      p.y += 0.8f;
      auto prefab = engine::Resources::Load("Cars/Car" + std::to_string(1 + i % 5));
      engine::GameObject* g = engine::Instantiate(*prefab, p, heading);
      auto* car = g->GetComponent<engine::CarController>();
      car->canControl = true;
      auto* pilot = g->AddComponent<engine::Autopilot>();
      pilot->route = engine::Ref<engine::Transform>(route);
      pilot->speeds = player->speeds;
      pilot->cruiseSpeed = player->cruiseSpeed;
      pilot->reachRadius = player->reachRadius;
      pilot->loop = true;
      pilot->startTarget = (at + 1) % n;
      pilot->Engage(car);
      cars.push_back(car);
      starts.push_back(p);
      headings.push_back(heading);
    }
  }
  /// Cars knocked off the track go back to their start, as a level's catch zone would put them back.
  void Respawn() {
    for (size_t i = 0; i < cars.size(); ++i) {
      engine::CarController* c = cars[i];
      if (c->transform().position().y > -5.0f) continue;
      c->transform().SetPositionAndRotation(starts[i], headings[i]);
      c->rigidbody()->velocity({0, 0, 0});
      c->rigidbody()->angularVelocity({0, 0, 0});
      if (auto* pilot = c->GetComponent<engine::Autopilot>()) pilot->Engage(c);
      else engine::EngageSceneAutopilot();
      ++respawns;
    }
  }
  int OnTrack() const {
    int n = 0;
    for (auto* c : cars) n += c->transform().position().y > -5.0f;
    return n;
  }
};

void RunTrack(benchmark::State& state, int extraCars) {
  Track track(extraCars);
  for (int i = 0; i < 50; ++i) track.rt.RunFrame(kFrame);  // under way
  double simulated = 0;
  auto wall0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < 25; ++i) track.rt.RunFrame(kFrame);  // one simulated second
    simulated += 25 * kFrame;
    track.Respawn();
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  double ratio = wall > 0 ? simulated / wall : 0;
  state.counters["sim_s_per_wall_s"] = ratio;
  state.counters["budget"] = kBudget;
  state.counters["respawns"] = track.respawns;
  Figures()[extraCars > 0 ? 0 : 1] = {extraCars + 1, ratio, simulated, track.respawns};
}

void BM_TestTrackPlayerPlusEightCars(benchmark::State& state) { RunTrack(state, 8); }
BENCHMARK(BM_TestTrackPlayerPlusEightCars)->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_TestTrackPlayerAlone(benchmark::State& state) { RunTrack(state, 0); }
BENCHMARK(BM_TestTrackPlayerAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);


btVector3 Bt(engine::Vector3 v) { return {v.x, v.y, v.z}; }

/// The test track's static ground in a Bullet world of its own, with nine btRaycastVehicles shaped like our cars
/// (mass, wheel positions, radius, travel, spring, damper), each chasing the route's targets in turn.
struct BareBulletTrack {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<std::unique_ptr<btRigidBody>> ground;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> chassis;
  btDefaultVehicleRaycaster raycaster{&world};
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<btVector3> targets;
  std::vector<size_t> next, startNext;
  std::vector<btTransform> starts;
  int respawns = 0;

  explicit BareBulletTrack(Track& track) {
    world.setGravity({0, -9.81f, 0});
    for (auto* box : engine::Objects::FindObjectsOfType<engine::BoxCollider>()) {
      if (box->attachedRigidbody() || box->isTrigger) continue;
      const engine::Transform& t = box->transform();
      engine::Vector3 half = engine::Vector3::Scale(box->size, t.lossyScale()) * 0.5f;
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(std::abs(half.x), std::abs(half.y), std::abs(half.z))));
      engine::Quaternion q = t.rotation();
      AddGround(shapes.back().get(), btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t.TransformPoint(box->center))));
    }
    for (auto* mc : engine::Objects::FindObjectsOfType<engine::MeshCollider>()) {
      if (mc->attachedRigidbody() || mc->triangles.size() < 3) continue;
      auto mesh = std::make_unique<btTriangleMesh>();
      const engine::Transform& t = mc->transform();
      for (size_t i = 0; i + 2 < mc->triangles.size(); i += 3)
        mesh->addTriangle(Bt(t.TransformPoint(mc->vertices[static_cast<size_t>(mc->triangles[i])])),
                          Bt(t.TransformPoint(mc->vertices[static_cast<size_t>(mc->triangles[i + 1])])),
                          Bt(t.TransformPoint(mc->vertices[static_cast<size_t>(mc->triangles[i + 2])])));
      shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true));
      meshes.push_back(std::move(mesh));
      AddGround(shapes.back().get(), btTransform::getIdentity());
    }
    for (engine::Transform* target : track.route->children()) targets.push_back(Bt(target->position()));
    for (size_t i = 0; i < track.cars.size(); ++i) AddCar(*track.cars[i], track.starts[i], track.headings[i]);
  }
  void AddGround(btCollisionShape* shape, const btTransform& pose) {
    // Static bodies, not bare collision objects: Bullet's vehicle ray caster only lands wheels on rigid bodies.
    auto o = std::make_unique<btRigidBody>(0.0f, nullptr, shape);
    o->setWorldTransform(pose);
    o->setFriction(0.8f);
    world.addRigidBody(o.get());
    ground.push_back(std::move(o));
  }
  void AddCar(engine::CarController& car, engine::Vector3 start, engine::Quaternion heading) {
    const float mass = car.rigidbody()->mass;
    // The body's boxes as ours has them (the car's origin sits low, the body above it).
    auto compound = std::make_unique<btCompoundShape>();
    for (auto* box : car.gameObject().GetComponentsInChildren<engine::BoxCollider>()) {
      if (box->isTrigger) continue;
      engine::Vector3 half = box->size * 0.5f;
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
      engine::Vector3 at = car.transform().InverseTransformPoint(box->transform().TransformPoint(box->center));
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(at)), shapes.back().get());
    }
    shapes.push_back(std::move(compound));
    btVector3 inertia;
    shapes.back()->calculateLocalInertia(mass, inertia);
    btTransform pose(btQuaternion(heading.x, heading.y, heading.z, heading.w), Bt(start));
    motions.push_back(std::make_unique<btDefaultMotionState>(pose));
    chassis.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), shapes.back().get(), inertia));
    btRigidBody* body = chassis.back().get();
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body);
    auto v = std::make_unique<btRaycastVehicle>(tuning, body, &raycaster);
    v->setCoordinateSystem(0, 1, 2);
    for (const engine::CarWheel& w : car.wheels) {
      engine::WheelCollider* wc = w.collider.get();
      engine::Vector3 local = car.transform().InverseTransformPoint(wc->transform().position());
      btWheelInfo& info = v->addWheel(Bt(local), {0, -1, 0}, {-1, 0, 0}, wc->suspensionDistance, wc->radius, tuning,
                                      local.z > 0);
      info.m_suspensionStiffness = wc->suspensionSpring.spring / mass;
      info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression = wc->suspensionSpring.damper / mass;
      info.m_frictionSlip = 1.5f;
    }
    world.addVehicle(v.get());
    vehicles.push_back(std::move(v));
    starts.push_back(pose);
    // The nearest target ahead to start with.
    size_t best = 0;
    for (size_t i = 1; i < targets.size(); ++i)
      if (targets[i].distance2(Bt(start)) < targets[best].distance2(Bt(start))) best = i;
    next.push_back((best + 1) % targets.size());
    startNext.push_back(next.back());
  }
  /// Steers each car at its next target, holds about 80 km/h, and steps the world like our fixed step.
  void Step() {
    for (size_t i = 0; i < vehicles.size(); ++i) {
      btRaycastVehicle& v = *vehicles[i];
      const btTransform& t = v.getChassisWorldTransform();
      btVector3 to = targets[next[i]] - t.getOrigin();
      to.setY(0);
      if (to.length2() < 25.0f) next[i] = (next[i] + 1) % targets.size();
      btVector3 local = t.getBasis().transpose() * to;
      float steer = std::clamp(std::atan2(local.x(), std::max(local.z(), 0.1f)), -0.6f, 0.6f);
      float force = v.getCurrentSpeedKmHour() < 80.0f ? 3000.0f : 0.0f;
      for (int w = 0; w < v.getNumWheels(); ++w) {
        if (v.getWheelInfo(w).m_bIsFrontWheel) v.setSteeringValue(steer, w);
        else v.applyEngineForce(force, w);
      }
    }
    world.stepSimulation(0.02f, 0, 0.02f);
  }
  void Respawn() {
    for (size_t i = 0; i < vehicles.size(); ++i) {
      btRigidBody* body = vehicles[i]->getRigidBody();
      if (body->getWorldTransform().getOrigin().y() > -5.0f) continue;
      body->setWorldTransform(starts[i]);
      body->setLinearVelocity({0, 0, 0});
      body->setAngularVelocity({0, 0, 0});
      next[i] = startNext[i];
      ++respawns;
    }
  }
  ~BareBulletTrack() {
    for (auto& v : vehicles) world.removeVehicle(v.get());
    for (auto& b : chassis) world.removeRigidBody(b.get());
    for (auto& o : ground) world.removeRigidBody(o.get());
  }
};

void BM_BareBulletNineCars(benchmark::State& state) {
  Track track(8);  // the scene gives the ground, the route and the cars' measurements
  BareBulletTrack bare(track);
  for (int i = 0; i < 100; ++i) bare.Step();  // under way
  double simulated = 0;
  auto wall0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) bare.Step();  // one simulated second
    simulated += 50 * 0.02;
    bare.Respawn();
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  double ratio = wall > 0 ? simulated / wall : 0;
  state.counters["sim_s_per_wall_s"] = ratio;
  state.counters["respawns"] = bare.respawns;
  double kmh = 0;  // the cars really drive: their mean speed at the end
  for (auto& v : bare.vehicles) kmh += std::abs(v->getCurrentSpeedKmHour()) / static_cast<double>(bare.vehicles.size());
  state.counters["mean_kmh"] = kmh;
  Figures()[2] = {9, ratio, simulated, bare.respawns};
}
BENCHMARK(BM_BareBulletNineCars)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (size_t i = 0; i < 2; ++i) {
    const Figure& f = Figures()[i];
    if (f.cars == 0) continue;
    std::printf("vehicle: %d ray-cast-wheel car%s on the test track, headless, one core: %.0f simulated seconds per "
                "wall second (budget >= %.0f) %s; %d fall(s) put back in %.0f simulated seconds\n",
                f.cars, f.cars > 1 ? "s" : "", f.ratio, kBudget, f.ratio >= kBudget ? "ok" : "OVER BUDGET", f.respawns,
                f.simulated);
  }
  const Figure &ours = Figures()[0], &bare = Figures()[2];
  if (ours.ratio > 0 && bare.ratio > 0) {
    // Time per simulated second, ours over the bare loop's.
    const double times = bare.ratio / ours.ratio;
    std::printf("vehicle: 9 cars take %.2f× the time of a bare Bullet loop of 9 btRaycastVehicles on the same ground "
                "(%.0f simulated seconds per wall second; budget <= %.1f×) %s\n",
                times, bare.ratio, kBareBudget, times <= kBareBudget ? "ok" : "OVER BUDGET");
  }
  return 0;
}
