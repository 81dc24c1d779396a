// Vehicle figures: the test track, headless, with the player car and eight more ray-cast-wheel cars, each driven
// round the route by its own autopilot. Budget: at least 200 simulated seconds per wall second on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/core/core.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/car_controller.h"

namespace {

constexpr double kBudget = 200.0;  // simulated seconds per wall second
constexpr double kFrame = 0.04;    // two physics steps per frame, as the headless autoplay runs

// The figures of the last (longest) run of each benchmark, printed against the budget at the end.
struct Figure {
  int cars = 0;
  double ratio = 0, simulated = 0;
  int respawns = 0;
};
std::vector<Figure>& Figures() {
  static std::vector<Figure> f(2);
  return f;
}

struct Track {
  engine::Runtime rt;
  std::vector<engine::CarController*> cars;
  std::vector<engine::Vector3> starts;
  std::vector<engine::Quaternion> headings;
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
    engine::Transform* route = player->route.get();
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const Figure& f : Figures()) {
    if (f.cars == 0) continue;
    std::printf("vehicle: %d ray-cast-wheel car%s on the test track, headless, one core: %.0f simulated seconds per "
                "wall second (budget >= %.0f) %s; %d fall(s) put back in %.0f simulated seconds\n",
                f.cars, f.cars > 1 ? "s" : "", f.ratio, kBudget, f.ratio >= kBudget ? "ok" : "OVER BUDGET", f.respawns,
                f.simulated);
  }
  return 0;
}
