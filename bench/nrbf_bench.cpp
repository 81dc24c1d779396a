// Save-file figures: loading and saving the fresh save record without touching the disk, each within a budget of
// 50 µs, and the same record through mono's BinaryFormatter in the same run, reported as a ratio.
//   BM_LoadFreshSaveRecord / BM_SaveFreshSaveRecord  bytes <-> PlayerDataSerializeable, what Load and Save do
//   BM_NrbfLoadFreshSave / BM_NrbfSaveFreshSave      bytes <-> value tree only
// The fresh record is the one a first start builds from assets/Prefabs/PlayerDataDefaults.json.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <filesystem>

#include "engine/core/core.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/state/player_data_controller.h"
#include "game/state/record_file.h"
#include "tests/engine/nrbf/mono_harness.h"

namespace {

constexpr double kBudgetUs = 50.0;

// The record of a first start, built by the controller prefab in a scratch data folder.
const game::PlayerDataSerializeable& FreshRecord() {
  // The static local runs this lambda on the first call only. The benchmarks call FreshRecord()
  // before their timed loops, so the prefab load never lands in a measurement, and they all work
  // on the same record.
  static const game::PlayerDataSerializeable record = [] {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    std::string dir = (std::filesystem::temp_directory_path() / "vaulter-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in dir's own buffer, so dir names the real folder from here on.
    // The folder is new and empty: no earlier save can leak into the record.
    if (!mkdtemp(dir.data())) std::abort();
    engine::Application::SetPersistentDataPath(dir);
    game::PlayerDataSerializeable r;
    {
      engine::Runtime rt;
      engine::GameObject* g = engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController"));
      if (!g || !g->GetComponent<game::PlayerDataController>()) std::abort();
      // Copied out while the Runtime and its objects still live; the inner block then ends the
      // Runtime before its data folder is deleted.
      r = g->GetComponent<game::PlayerDataController>()->playerData;
    }
    std::filesystem::remove_all(dir);
    return r;
  }();
  return record;
}

void BM_LoadFreshSaveRecord(benchmark::State& state) {
  const std::string bytes = game::record_file::Bytes(FreshRecord());
  // A view into bytes, not a copy: bytes has to stay alive and unchanged for the whole loop.
  const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (auto _ : state) {
    // A new record each pass, so no pass reads into one that is already filled; building and
    // destroying it is part of the measured time.
    game::PlayerDataSerializeable r;
    std::string error;
    if (!game::FromNrbf(engine::nrbf::Read(span), r, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(r);
  }
  state.counters["budget_us"] = kBudgetUs;
}
BENCHMARK(BM_LoadFreshSaveRecord)->Unit(benchmark::kMicrosecond);

void BM_SaveFreshSaveRecord(benchmark::State& state) {
  const game::PlayerDataSerializeable& record = FreshRecord();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    // clear() keeps the capacity, so later passes reuse the buffer and the figure is about
    // encoding rather than vector growth.
    out.clear();
    // The value tree is rebuilt inside the loop on purpose: a save pays for ToNrbf as well as for
    // the writing.
    engine::nrbf::WriteTo(game::ToNrbf(record), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["budget_us"] = kBudgetUs;
}
BENCHMARK(BM_SaveFreshSaveRecord)->Unit(benchmark::kMicrosecond);

void BM_NrbfLoadFreshSave(benchmark::State& state) {
  const auto bytes = engine::nrbf::Write(game::ToNrbf(FreshRecord()));
  for (auto _ : state) {
    engine::nrbf::Value v = engine::nrbf::Read(bytes);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["budget_us"] = kBudgetUs;
}
BENCHMARK(BM_NrbfLoadFreshSave)->Unit(benchmark::kMicrosecond);

void BM_NrbfSaveFreshSave(benchmark::State& state) {
  // Built once outside the loop, so the gap between this figure and BM_SaveFreshSaveRecord is
  // roughly the cost of ToNrbf.
  const engine::nrbf::Value tree = game::ToNrbf(FreshRecord());
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    engine::nrbf::WriteTo(tree, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["budget_us"] = kBudgetUs;
}
BENCHMARK(BM_NrbfSaveFreshSave)->Unit(benchmark::kMicrosecond);

// Keeps the console output and remembers the mean time of each benchmark in microseconds.
class Recorder : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> us;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // Aggregates (mean, median, deviation) would be stored as if they were runs, and a failed
      // run has no usable time. With repetitions the last one overwrites the earlier ones.
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      // Time per iteration, expressed in the run's own unit, hence the conversion: 0.02 ms becomes
      // 20 µs. Microseconds fall through to default unchanged.
      double t = r.GetAdjustedRealTime();
      switch (r.time_unit) {
        case benchmark::kNanosecond: t /= 1000.0; break;
        case benchmark::kMillisecond: t *= 1000.0; break;
        case benchmark::kSecond: t *= 1e6; break;
        default: break;
      }
      // The key must match the names in main's table exactly. Adding Arg() or Iterations() to a
      // registration appends a suffix to the name, and its row would silently vanish from the
      // summary.
      us[r.benchmark_name()] = t;
    }
  }
};

// mono's figures for the same record: {save µs, load µs}, or a reason it has none.
bool MonoFigures(double& saveUs, double& loadUs, std::string& why) {
  const nrbf_mono::Harness& h = nrbf_mono::Harness::Get();
  if (!h.available) {
    why = h.why;
    return false;
  }
  nrbf_mono::RunResult r = h.Mono({"bench", "20000"});
  // Both numbers must parse; the outputs count only when the function returns true.
  if (r.status != 0 || std::sscanf(r.out.c_str(), "save_us=%lf load_us=%lf", &saveUs, &loadUs) != 2) {
    why = "mono's benchmark run failed: " + r.out;
    return false;
  }
  return true;
}

}  // namespace

// Replaces BENCHMARK_MAIN because the summary needs the recorded times after the run. The budget
// verdict is only printed: a miss still exits with 0.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Recorder rec;
  benchmark::RunSpecifiedBenchmarks(&rec);
  benchmark::Shutdown();

  double monoSave = 0, monoLoad = 0;
  std::string why;
  const bool mono = MonoFigures(monoSave, monoLoad, why);
  std::printf("\nFresh save record (%zu bytes), budget %.0f µs each (mono: the same record shape, 5 cars, 15 levels):\n",
              game::record_file::Bytes(FreshRecord()).size(), kBudgetUs);
  // Mono gives one load and one save figure, so the value-tree rows are set against the same
  // numbers as the full ones.
  const struct {
    const char* label;
    const char* bench;
    double monoUs;
  } rows[] = {{"load", "BM_LoadFreshSaveRecord", monoLoad},
              {"save", "BM_SaveFreshSaveRecord", monoSave},
              {"load, value tree only", "BM_NrbfLoadFreshSave", monoLoad},
              {"save, value tree only", "BM_NrbfSaveFreshSave", monoSave}};
  for (const auto& row : rows) {
    auto it = rec.us.find(row.bench);
    // Left out by --benchmark_filter, or failed.
    if (it == rec.us.end()) continue;
    std::printf("  %-22s %8.2f µs  %s", row.label, it->second, it->second <= kBudgetUs ? "within budget" : "OVER BUDGET");
    // For example, mono at 200 µs against 8 µs here prints 25.0x.
    if (mono) std::printf("   mono %8.2f µs, ours is %.1fx faster", row.monoUs, row.monoUs / it->second);
    std::printf("\n");
  }
  if (!mono) std::printf("  mono comparison skipped: %s\n", why.c_str());
  return 0;
}
