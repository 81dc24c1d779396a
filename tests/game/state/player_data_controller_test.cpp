// The save-record keeper: first start, loading, saving, and files that exist but cannot be read.
#include "game/state/player_data_controller.h"

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/state/player_data.h"
#include "game/state/promo_data_srialized.h"
#include "game/state/record_file.h"
#include "tests/engine/nrbf/mono_harness.h"
#include "tests/engine/nrbf/sample_records.h"
#include "tests/game/state/state_fixture.h"

namespace game {
namespace {

using PlayerDataControllerTest = StateFixture;

/// The controller prefab of the start scene, with the real defaults.
PlayerDataController* Spawn() {
  engine::GameObject* g = engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController"));
  // Null also when the new controller has removed itself as a duplicate, which the test with two
  // controllers relies on.
  return g ? g->GetComponent<PlayerDataController>() : nullptr;
}

/// A controller whose defaults are built here: an inactive object gets its fields before Awake runs.
PlayerDataController* SpawnWith(int totalLevels, const std::vector<PlayerCar>& cars) {
  engine::GameObject* defaults = engine::GameObject::Create("Defaults");
  auto* pd = defaults->AddComponent<PlayerData>();
  pd->TotalLevels = totalLevels;
  // Unlike the record's constructor values of 10000 and 100000, so finding 77 and 88 in a record
  // proves they were copied from this object.
  pd->PlayerGold = 77;
  pd->PlayerCash = 88;
  for (const PlayerCar& c : cars) {
    auto* d = engine::GameObject::Create("Car")->AddComponent<DataContainerCar>();
    d->ID = c.ID, d->UnlockPrice = c.UnlockPrice, d->UpgradePrice = c.UpgradePrice, d->UpgradeLevel = c.UpgradeLevel;
    d->Speed = c.Speed, d->Acceleration = c.Acceleration, d->Control = c.Control, d->N2O = c.N2O;
    d->isLocked = c.isLocked, d->isFullyUpgraded = c.isFullyUpgraded;
    pd->CarsList.emplace_back(d);
  }
  engine::GameObject* g = engine::GameObject::Create("Controller");
  g->SetActive(false);
  auto* pdc = g->AddComponent<PlayerDataController>();
  pdc->defaultPlayerDataObject = engine::Ref<engine::GameObject>(defaults);
  g->SetActive(true);
  return pdc;
}

TEST_F(PlayerDataControllerTest, FirstStartBuildsTheFreshRecordFromTheDefaultsAndSavesIt) {
  // With a file present the controller would load it instead of building a record, and the test
  // would check the wrong path.
  ASSERT_FALSE(std::filesystem::exists(Data("GameState.Gd")));
  PlayerDataController* pdc = Spawn();
  ASSERT_NE(pdc, nullptr);
  EXPECT_EQ(PlayerDataController::Instance.get(), pdc);
  const PlayerDataSerializeable& d = pdc->playerData;
  EXPECT_EQ(d.StarsList, std::vector<int>(15, 0));
  ASSERT_EQ(d.CarsList.size(), 5u);
  ASSERT_EQ(d.envioronmentList.size(), 3u);
  for (std::size_t i = 0; i < d.CarsList.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.CarsList[i].ID, static_cast<int>(i) + 1) << "cars in car-number order";
    EXPECT_EQ(d.CarsList[i].isLocked, i > 0) << "only the first car is unlocked";
    // Compares each car with the one before it, which is why the first car is left out.
    if (i > 0) {
      EXPECT_GT(d.CarsList[i].UnlockPrice, d.CarsList[i - 1].UnlockPrice) << "prices rise";
    }
  }
  EXPECT_FALSE(d.envioronmentList[0].isLocked);
  EXPECT_TRUE(d.envioronmentList[2].isLocked);
  // The defaults object's currencies, the constructor's other values.
  const PlayerData& defaults = *pdc->defaultPlayerDataObject->GetComponent<PlayerData>();
  EXPECT_EQ(d.PlayerGold, defaults.PlayerGold);
  EXPECT_EQ(d.PlayerCash, defaults.PlayerCash);
  EXPECT_EQ(d.Rank, 1);
  EXPECT_EQ(d.BestTime, 500000.0f);
  EXPECT_EQ(pdc->gameObject().sceneHandle(), -1) << "the controller survives scene loads";

  // The file exists at once and holds the same record.
  ASSERT_TRUE(std::filesystem::exists(Data("GameState.Gd")));
  PlayerDataSerializeable onDisk;
  std::string error;
  const std::string bytes = Slurp(Data("GameState.Gd"));
  // Decodes the raw bytes with the reader itself, not through the controller, so a mistake shared
  // by its saving and loading could not hide here.
  ASSERT_TRUE(FromNrbf(engine::nrbf::Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
                       onDisk, &error))
      << error;
  EXPECT_EQ(onDisk, d);
}

TEST_F(PlayerDataControllerTest, FreshRecordsFollowTheDefaults) {
  struct Case {
    const char* name;
    int totalLevels;
    std::vector<PlayerCar> cars;
  };
  const Case cases[] = {
      {"a fully upgraded default car stays fully upgraded", 3,
       {PlayerCar{1, 0, 10, 5, 1, 2, 3, 4, false, true}, PlayerCar{2, 9, 10, 0, 1, 2, 3, 4, true, false}}},
      {"no levels, no cars", 0, {}},
      {"one level", 1, {PlayerCar{4, 1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the previous case's game. A controller left alive would make the new one remove itself,
    // and a file left behind would be loaded in place of the defaults.
    rt->Clear();
    std::filesystem::remove(Data("GameState.Gd"));
    PlayerDataController* pdc = SpawnWith(c.totalLevels, c.cars);
    // One zero for each level: 3 levels give {0, 0, 0} and no levels give an empty list.
    EXPECT_EQ(pdc->playerData.StarsList, std::vector<int>(static_cast<std::size_t>(c.totalLevels), 0));
    EXPECT_EQ(pdc->playerData.CarsList, c.cars) << "all ten fields copied, in list order";
    EXPECT_EQ(pdc->playerData.PlayerGold, 77);
    EXPECT_EQ(pdc->playerData.PlayerCash, 88);
    EXPECT_TRUE(std::filesystem::exists(Data("GameState.Gd")));
  }
}

TEST_F(PlayerDataControllerTest, ALaterStartReadsTheSavedRecord) {
  PlayerDataController* pdc = Spawn();
  pdc->playerData.PlayerGold = 4321;
  pdc->playerData.CarsList[2].isLocked = false;
  pdc->playerData.CarsList.push_back(PlayerCar{6, 1, 2, 3, 4, 5, 6, 7, true, false});
  pdc->playerData.StarsList[0] = 3;
  // The lists are changed in different ways: a car is opened, another added, a star count edited
  // and the first environment removed. A load that filled lists up from the defaults or sorted
  // them would not give the same record back.
  pdc->playerData.envioronmentList.erase(pdc->playerData.envioronmentList.begin());
  ASSERT_TRUE(pdc->Save());
  // Taken after the save and before the unsaved change below, so it holds what the file holds.
  const PlayerDataSerializeable saved = pdc->playerData;
  pdc->playerData.currentSelectLevel = 9;  // changed but never saved

  rt->Clear();  // the game ends
  PlayerDataController* next = Spawn();
  EXPECT_EQ(next->playerData, saved) << "same members, same lists in the same order";
  EXPECT_EQ(next->playerData.currentSelectLevel, 1) << "a change without a save is lost";
  EXPECT_TRUE(log->Contains("Path " + dataDir + "/GameState.Gd"));
}

TEST_F(PlayerDataControllerTest, SavingLeavesNoTemporaryFilesBehind) {
  PlayerDataController* pdc = Spawn();
  for (int i = 0; i < 5; ++i) {
    // The first start already wrote the file, so each of these five saves replaces an existing one
    // with different content.
    pdc->playerData.xpoints = i;
    ASSERT_TRUE(pdc->Save());
  }
  EXPECT_EQ(FilesStartingWith("GameState"), std::vector<std::string>{"GameState.Gd"});
}

// Covers failures at two stages: the first three files cannot be read as a stream at all, while
// the last is a sound stream that holds another class and is refused only when turned into a
// record. In each case the old bytes must survive under a new name, and the game must go on with a
// fresh record already saved under the usual one.
TEST_F(PlayerDataControllerTest, AnUnreadableFileIsKeptAsideAndAFreshRecordWritten) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  PromoDataSrialized promo;
  const auto promoBytes = engine::nrbf::Write(ToNrbf(promo));
  const std::string fresh = [] {
    // A valid save from the samples, cut in half below so that it starts correctly and then runs
    // out of data.
    const auto b = engine::nrbf::Write(nrbf_samples::FreshSave());
    return std::string(b.begin(), b.end());
  }();
  const Case cases[] = {
      {"empty file", "", "truncated"},
      {"text", "{\"PlayerGold\": 5}", "not a binary-formatter stream"},
      {"cut short", fresh.substr(0, fresh.size() / 2), "truncated"},
      {"the promotion record", std::string(promoBytes.begin(), promoBytes.end()), "not the expected record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt->Clear();
    // Clears the kept-aside files too, since the previous case left one and the count below
    // expects exactly two.
    for (const auto& f : FilesStartingWith("GameState")) std::filesystem::remove(Data(f));
    // A new capture per case, so the search for the reason cannot match a line logged by an
    // earlier one.
    log = std::make_unique<engine::Debug::Capture>();
    // Has to be in place before Spawn(), because the controller reads the file as it wakes.
    Spit(Data("GameState.Gd"), c.bytes);

    PlayerDataController* pdc = Spawn();
    ASSERT_NE(pdc, nullptr);
    EXPECT_EQ(pdc->playerData.CarsList.size(), 5u) << "the game goes on with a fresh record";
    const auto files = FilesStartingWith("GameState");
    // Must stop the test when it fails, as files[1] is used right after. The plain name sorts
    // ahead of the longer one, so index 0 is the new save and index 1 the kept copy.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "GameState.Gd");
    // rfind with position 0 tests only the start of the name; the time stamp after it differs from
    // run to run.
    EXPECT_EQ(files[1].rfind("GameState.Gd.broken-", 0), 0u) << files[1];
    EXPECT_EQ(Slurp(Data(files[1])), c.bytes) << "the unreadable file is kept whole";
    // The name and the reason have to stand in the same line; finding them in two separate lines
    // does not count.
    bool named = false;
    for (const std::string& line : log->lines())
      if (line.find(Data(files[1])) != std::string::npos && line.find(c.reason) != std::string::npos) named = true;
    EXPECT_TRUE(named) << "a log line names the kept file and why";
    PlayerDataSerializeable onDisk;
    EXPECT_TRUE(record_file::Read(Data("GameState.Gd"), onDisk, nullptr));
    EXPECT_EQ(onDisk, pdc->playerData);
  }
}

TEST_F(PlayerDataControllerTest, ASaveThatFailsIsReported) {
  // Spawned while the folder is still good, so the only thing that fails is the later Save().
  PlayerDataController* pdc = Spawn();
  // The data folder is replaced by a plain file: nothing can be written there.
  std::filesystem::remove_all(dataDir);
  Spit(dataDir, "not a folder");
  EXPECT_FALSE(pdc->Save());
  EXPECT_TRUE(log->Contains("PlayerDataController: could not save " + dataDir + "/GameState.Gd"));
  // Removes the plain file that took the folder's place, so it does not stay behind at that path.
  std::filesystem::remove(dataDir);
}

TEST_F(PlayerDataControllerTest, AFileNameThatLeavesTheDataFolderIsRefused) {
  // The data folder sits inside a folder of this test's own, so the place an escape would land is private.
  const std::string inner = dataDir + "/data";
  std::filesystem::create_directories(inner);
  engine::Application::SetPersistentDataPath(inner);
  engine::GameObject* g = engine::GameObject::Create("Controller");
  g->SetActive(false);
  auto* pdc = g->AddComponent<PlayerDataController>();
  // The file name is appended to the data folder as it stands, so this one would resolve to
  // escape.Gd directly inside dataDir, one level above the data folder.
  pdc->fileName = "/../escape.Gd";
  g->SetActive(true);
  EXPECT_FALSE(pdc->Save());
  EXPECT_FALSE(std::filesystem::exists(dataDir + "/escape.Gd"));
  // The refused name must not lead to a file inside the data folder either, neither a save under
  // another name nor a temporary one.
  EXPECT_TRUE(std::filesystem::is_empty(inner));
  EXPECT_TRUE(log->Contains("is not a plain name in the data folder"));
}

/// The shipped controller prefab, woken with a file name of the test's choosing.
PlayerDataController* SpawnNamed(const std::string& fileName) {
  engine::GameObject* parent = engine::GameObject::Create("Start");
  // A prefab placed under an inactive parent does not wake. That leaves time to replace fileName
  // before the controller uses it, and activating the parent below then starts it with its own
  // defaults object intact.
  parent->SetActive(false);
  engine::GameObject* g = engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController"), &parent->transform());
  auto* pdc = g ? g->GetComponent<PlayerDataController>() : nullptr;
  if (pdc) pdc->fileName = fileName;
  parent->SetActive(true);
  return pdc;
}

// Keeping the player's bytes comes before saving: if the unreadable file cannot be renamed, the
// controller must refuse to save for the rest of its life instead of replacing it.
TEST_F(PlayerDataControllerTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverOverwritten) {
  // A name so long that the kept-aside name ("….broken-YYYYMMDD-HHMMSS") cannot exist: the move fails.
  const std::string name = std::string(240, 'g') + ".Gd";
  Spit(Data(name), "not a save file");
  PlayerDataController* pdc = SpawnNamed("/" + name);
  ASSERT_NE(pdc, nullptr);
  EXPECT_TRUE(log->Contains("cannot be moved aside"));
  EXPECT_FALSE(pdc->Save());
  pdc->playerData.PlayerGold += 10;
  // Tried again after a change to the record, to show that the refusal lasts and is not used up by
  // the first attempt.
  EXPECT_FALSE(pdc->Save());
  EXPECT_EQ(*engine::files::Read(Data(name)), "not a save file");
}

// Without defaults there is no fresh record to build, only the constructor's values with empty
// lists. Saving those would leave a file that the next start takes for a real save, so each Save()
// must be refused.
TEST_F(PlayerDataControllerTest, WithoutItsDefaultsObjectNothingReachesTheDisk) {
  engine::GameObject* g = engine::GameObject::Create("Controller");
  g->SetActive(false);
  auto* pdc = g->AddComponent<PlayerDataController>();  // no defaults object
  g->SetActive(true);
  EXPECT_TRUE(log->Contains("the defaults object with PlayerData is missing on \"Controller\""));
  EXPECT_TRUE(log->Contains(Data("GameState.Gd")));
  EXPECT_FALSE(pdc->Save());
  EXPECT_FALSE(pdc->Save());
  EXPECT_FALSE(std::filesystem::exists(Data("GameState.Gd")));
}

TEST_F(PlayerDataControllerTest, ASecondControllerKeepsTheFirstRecord) {
  PlayerDataController* first = Spawn();
  // Differs from the value on disk, so a second controller that loaded the file into the shared
  // record would be noticed.
  first->playerData.PlayerGold = 1;  // in memory only
  PlayerDataController* second = Spawn();
  EXPECT_EQ(second, nullptr) << "the duplicate removes itself";
  EXPECT_EQ(PlayerDataController::Instance.get(), first);
  EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, 1);
  // Gives the removal of the duplicate a frame to finish; its end must not clear the Instance that
  // belongs to the first controller.
  rt->RunFrame(1.0 / 60);
  EXPECT_EQ(PlayerDataController::Instance.get(), first);
}

// Checks the format in both directions against another implementation, which a round trip through
// our own code cannot do. First mono reads a file saved here and its printed form must equal ours,
// then a file written by mono is loaded as a save.
TEST_F(PlayerDataControllerTest, MonoReadsTheFilesWeSaveAndWeReadMonos) {
  const nrbf_mono::Harness& mono = nrbf_mono::Harness::Get();
  // Where mono is not available the test is skipped with the reason, not failed.
  if (!mono.available) GTEST_SKIP() << mono.why;
  PlayerDataController* pdc = Spawn();
  // 123.25 is exact in binary, so the two printed forms cannot differ through rounding.
  pdc->playerData.CarsList[1].Speed = 123.25f;
  pdc->playerData.PlayerCash = -7;
  ASSERT_TRUE(pdc->Save());
  auto r = mono.Mono({"read", Data("GameState.Gd")});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, nrbf_mono::Canonical(ToNrbf(pdc->playerData)));

  // mono's own files, null car list and 300 spare slots included, load as records.
  const auto dir = mono.dir / "for-state";
  std::filesystem::create_directories(dir);
  ASSERT_EQ(mono.Mono({"write", dir.string()}).status, 0);
  // The first controller has to go before the next Spawn(), or the new one would remove itself as
  // a duplicate and return null.
  rt->Clear();
  std::filesystem::copy_file(dir / "save_edge.Gd", Data("GameState.Gd"), std::filesystem::copy_options::overwrite_existing);
  PlayerDataController* edge = Spawn();
  EXPECT_EQ(edge->playerData.PlayerGold, std::numeric_limits<int>::min());
  EXPECT_TRUE(edge->playerData.CarsList.empty());
  // Only the two stored numbers may arrive; the spare slots behind them are room in the list, not
  // elements.
  EXPECT_EQ(edge->playerData.StarsList, (std::vector<int>{3, -2}));
  ASSERT_EQ(edge->playerData.envioronmentList.size(), 1u);
  EXPECT_EQ(edge->playerData.envioronmentList[0].UnlockPrice, std::numeric_limits<int>::max());
  EXPECT_EQ(FilesStartingWith("GameState"), std::vector<std::string>{"GameState.Gd"}) << "nothing was kept aside";
}

}  // namespace
}  // namespace game
