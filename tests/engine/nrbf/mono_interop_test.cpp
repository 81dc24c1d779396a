// Our reader and writer against mono's BinaryFormatter, in both directions.
#include <gtest/gtest.h>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "tests/engine/nrbf/mono_harness.h"
#include "tests/engine/nrbf/sample_records.h"

namespace {

using namespace engine::nrbf;
using namespace nrbf_samples;
using nrbf_mono::Canonical;
using nrbf_mono::Harness;

class MonoInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Harness::Get().available) GTEST_SKIP() << Harness::Get().why;
  }
  const Harness& mono() const { return Harness::Get(); }
};

// Files mono writes: a fresh record, one with a null list, lists with spare capacity past 256 and the int32
// limits, one with NaN, infinities, negative zero and denormals, and promotion records with a repeated, an empty,
// a null and a non-ASCII link, and a null tile list.
TEST_F(MonoInterop, ReadsEveryRecordMonoWrites) {
  const auto dir = mono().dir / "from-mono";
  std::filesystem::create_directories(dir);
  auto r = mono().Mono({"write", dir.string()});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* name : {"save_fresh", "save_edge", "save_floats", "promo", "promo_null"}) {
    SCOPED_TRACE(name);
    const auto bytes = nrbf_mono::ReadBytes(dir / (std::string(name) + ".Gd"));
    ASSERT_FALSE(bytes.empty());
    Value v;
    std::string error;
    ASSERT_TRUE(TryRead(bytes, v, error)) << error;
    EXPECT_EQ(Canonical(v), nrbf_mono::ReadText(dir / (std::string(name) + ".txt")));
    // Writing what we read gives back mono's bytes exactly: same record choice, ids, order and null runs.
    EXPECT_EQ(Write(v), bytes);
  }
}

TEST_F(MonoInterop, TheFreshRecordMonoWritesEqualsOurs) {
  const auto dir = mono().dir / "fresh";
  std::filesystem::create_directories(dir);
  ASSERT_EQ(mono().Mono({"write", dir.string()}).status, 0);
  Value fromMono = Read(nrbf_mono::ReadBytes(dir / "save_fresh.Gd"));
  // mono grows lists 4, 8, 16 and counts one version per Add; our sample states the same numbers.
  EXPECT_EQ(fromMono, Value(FreshSave()));
}

struct OurRecord {
  const char* name;
  Value tree;
};

std::vector<OurRecord> OurRecords() {
  std::vector<OurRecord> v;
  v.push_back({"fresh", FreshSave()});
  {
    // Null lists, a list of classes with 300 spare slots (one ObjectNullMultiple), a primitive list with spare
    // room, the int32 limits and odd floats.
    std::vector<Value> envs{Environment(-1, std::numeric_limits<int>::max(), true)};
    Object s = Save(std::numeric_limits<int>::min(), -1, Null{},
                    MakeList(TypeRef::Of(PrimitiveType::Int32), {Value(3), Value(-3), Value(0)}, 32, 77),
                    MakeList(EnvironmentType(), std::move(envs), 301, 0));
    s.Find("BestTime")->value = Value(-std::numeric_limits<float>::infinity());
    s.Find("xpoints")->value = Value(std::numeric_limits<int>::max());
    v.push_back({"edge", s});
  }
  {
    std::vector<Value> cars{Car(1, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(), -0.0f,
                                std::numeric_limits<float>::denorm_min(), 1e38f, false, true),
                            Null{}, Car(9, -9, 9, -9, 0.1f, 0.2f, 0.3f, 0.4f, true, true)};
    v.push_back({"null item and spare", Save(0, 0, MakeList(CarType(), std::move(cars), 3, 2), Null{}, Null{})});
  }
  {
    const std::string store = "https://play.google.com/store/apps/details?id=com.example.vaulter";
    std::vector<Value> tiles{Tile(1, store, false), Tile(2, store, true), Tile(3, Null{}, false),
                             Tile(4, "", true), Tile(5, "漂移赛车 — Ünïcødé 🚗", false)};
    v.push_back({"promo", Promo(MakeList(TileType(), std::move(tiles), 6, 11))});
  }
  v.push_back({"promo null list", Promo(Null{})});
  v.push_back({"promo empty list", Promo(MakeList(TileType(), {}, 0, 0))});
  return v;
}

TEST_F(MonoInterop, MonoReadsEveryRecordWeWrite) {
  const auto dir = mono().dir / "from-us";
  std::filesystem::create_directories(dir);
  int n = 0;
  for (const OurRecord& rec : OurRecords()) {
    SCOPED_TRACE(rec.name);
    const auto file = dir / ("r" + std::to_string(n++) + ".Gd");
    const auto bytes = Write(rec.tree);
    nrbf_mono::WriteBytes(file, bytes);
    auto r = mono().Mono({"read", file.string()});
    ASSERT_EQ(r.status, 0) << "mono could not read our file";
    EXPECT_EQ(r.out, Canonical(rec.tree));
    // What mono writes back after reading ours is the same record, byte for byte.
    const auto back = dir / ("r" + std::to_string(n) + ".back.Gd");
    ASSERT_EQ(mono().Mono({"roundtrip", file.string(), back.string()}).status, 0);
    const auto again = nrbf_mono::ReadBytes(back);
    EXPECT_EQ(Read(again), rec.tree);
    EXPECT_EQ(again, bytes);
  }
}

}  // namespace
