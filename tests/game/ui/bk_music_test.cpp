/*
 * Drives the BKMusic manager with the real sound assets, simulated frames and a preference store
 * in a temporary folder. Most checks start from the manager object in the start scene's JSON; the
 * last test lets Instance() make one instead. They then read its music source, the short-lived
 * sound objects found by tag, and the stored volumes. Time moves only when a test steps the
 * runtime, so clip lengths and object lifetimes are measured in simulated seconds.
 */
#include "game/ui/bk_music.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/core.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;
using engine::AudioSource;
namespace PlayerPrefs = engine::PlayerPrefs;

// The real sounds, and a preference store of this test's own.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    // The process id and test name together keep tests that run at the same time from sharing a
    // preference folder.
    dataDir = fs::temp_directory_path() / ("vaulter-audio-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by an interrupted run could otherwise supply volume
    // keys that the first-run test expects to be absent.
    fs::remove_all(dataDir);
    engine::Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    engine::Application::SetPersistentDataPath(dataDir.string());
  }
  void TearDown() override {
    // Objects go before the folder does. The runtime itself is a fixture member and is destroyed
    // only after TearDown.
    rt.Clear();
    fs::remove_all(dataDir);
  }
  /// The audio manager exactly as the start scene ships it (its object, music source and BKMusic).
  BKMusic* MakeManager() {
    const std::string file = std::string(VAULTER_ASSET_DIR) + "/scenes/Start.json";
    std::ifstream in(file);
    engine::Json scene = engine::Json::parse(in);
    // Only the top-level objects of the scene are searched, and the first match wins.
    for (const engine::Json& node : scene["objects"])
      if (node.value("name", "") == "BKMusic") {
        engine::InstantiateNode(node, file, nullptr, false);
        // The pointer is read from the singleton rather than from the new node, so this relies on
        // the component registering itself while it is instantiated.
        return BKMusic::instance.get();
      }
    // ADD_FAILURE records the error and carries on, which a function with a return value needs:
    // the fatal ASSERT macros compile only in void functions.
    ADD_FAILURE() << file << " has no BKMusic object";
    return nullptr;
  }
  std::vector<engine::GameObject*> TempSounds() { return engine::Objects::FindGameObjectsWithTag("TempSounds"); }
  void Frame() { rt.RunFrame(1.0 / 60.0); }

  fs::path dataDir;
  engine::Runtime rt;
};

TEST_F(AudioTest, FirstRunWritesBothVolumeKeys) {
  ASSERT_FALSE(PlayerPrefs::HasKey("GameMusicValue"));
  ASSERT_FALSE(PlayerPrefs::HasKey("GameSoundValue"));
  auto* music = MakeManager();
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->musicValue, 1.0f);
  EXPECT_FLOAT_EQ(music->soundValue, 1.0f);
  EXPECT_FLOAT_EQ(music->bkSource->volume, 1.0f);
  PlayerPrefs::Reload();  // what a restart reads from disk
  EXPECT_TRUE(PlayerPrefs::HasKey("GameMusicValue"));
  EXPECT_TRUE(PlayerPrefs::HasKey("GameSoundValue"));
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameMusicValue", -1), 1.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameSoundValue", -1), 1.0f);
  EXPECT_EQ(music->gameObject().sceneHandle(), -1);
}

TEST_F(AudioTest, MusicPlaysFromTheStartAndLoops) {
  auto* music = MakeManager();
  AudioSource* source = music->bkSource.get();
  ASSERT_NE(source->clip, nullptr) << "the start scene gives the music source its track";
  EXPECT_EQ(source->clip->resourcePath(), "Sounds/BGM");
  Frame();
  EXPECT_TRUE(source->isPlaying());
  const float length = source->clip->length();
  // Five seconds past the end of the clip, a source that did not loop would have stopped.
  rt.Advance(length + 5);
  EXPECT_TRUE(source->isPlaying()) << "the track starts over";

  // Off and on again in the settings: the track plays on past its end as well.
  music->StopMusic();
  EXPECT_FALSE(source->isPlaying());
  music->PlayMusic("Sounds/BGM");
  rt.Advance(length + 5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(source->mute);
}

TEST_F(AudioTest, MusicOffSurvivesARestartUntilPlayMusic) {
  MakeManager()->StopMusic();
  // Dropping the objects and re-reading the preferences imitates a restart, so the zero volume
  // seen below has to come from what StopMusic saved.
  rt.Clear();
  PlayerPrefs::Reload();

  auto* music = MakeManager();
  EXPECT_FLOAT_EQ(music->bkSource->volume, 0.0f) << "the authored start music is silent";
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameMusicValue", -1), 0.0f);
}

TEST_F(AudioTest, PlayMusicAlwaysRaisesTheVolumeToOne) {
  // Off, partial and full volume all end at 1: a stored 0.3 is overwritten, not restored. The
  // value is stored before the manager is made so that the manager starts from it.
  for (float stored : {0.0f, 0.3f, 1.0f}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetFloat("GameMusicValue", stored);
    auto* music = MakeManager();
    // Muted by hand so that the check below shows PlayMusic clearing the flag.
    music->bkSource->mute = true;
    music->PlayMusic("Sounds/BGM");
    AudioSource& s = *music->bkSource;
    EXPECT_FLOAT_EQ(music->MusicValue(), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameMusicValue", -1), 1.0f);
    EXPECT_FLOAT_EQ(s.volume, 1.0f);
    EXPECT_FALSE(s.mute);
    EXPECT_TRUE(s.isPlaying());
    ASSERT_NE(s.clip, nullptr);
    EXPECT_EQ(s.clip->resourcePath(), "Sounds/BGM");

    music->StopMusic();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.mute);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameMusicValue", -1), 0.0f);
    // Each pass needs a new manager. The reference s refers to a component of the old one and must
    // not be used after this.
    rt.Clear();
  }
}

TEST_F(AudioTest, SetIsOpenMutesWithoutTouchingTheSettings) {
  auto* music = MakeManager();
  music->SetIsOpen(false);
  EXPECT_TRUE(music->bkSource->mute);
  music->SetIsOpen(true);
  EXPECT_FALSE(music->bkSource->mute);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameMusicValue", -1), 1.0f);
}

TEST_F(AudioTest, ClickIsAThrowAwayObjectGoneAfterOneSecond) {
  auto* music = MakeManager();
  music->PlaySound("Sounds/Button");
  auto sounds = TempSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]->name(), "SoundTempObj");
  auto* source = sounds[0]->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  // A Ref turns false once its object is destroyed, so it can be tested after the raw pointer has
  // become invalid.
  engine::Ref<engine::GameObject> ref(sounds[0]);
  rt.Advance(0.9);
  EXPECT_TRUE(ref);
  // The two steps bracket the lifetime: the object is there at 0.9 s and gone at 1.1 s.
  rt.Advance(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(AudioTest, StopSoundCutsAPlayingClick) {
  auto* music = MakeManager();
  music->PlaySound("Sounds/Win", 5.0f);
  Frame();
  auto sounds = TempSounds();
  ASSERT_EQ(sounds.size(), 1u);
  engine::Ref<engine::GameObject> ref(sounds[0]);
  auto* source = sounds[0]->GetComponent<AudioSource>();
  ASSERT_TRUE(source->isPlaying());

  music->StopSound();
  EXPECT_FALSE(source->isPlaying()) << "silent at once";
  // Destruction is only requested here. The object stays readable until the next frame removes it,
  // which is why sounds[0] can still be used.
  EXPECT_TRUE(sounds[0]->destroyRequested());
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameSoundValue", -1), 0.0f);
  Frame();
  EXPECT_FALSE(ref);

  // Sound off: the object is still made, at volume 0, and goes after a second.
  music->PlaySound("Sounds/Button");
  sounds = TempSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_FLOAT_EQ(sounds[0]->GetComponent<AudioSource>()->volume, 0.0f);
  ref = sounds[0];
  rt.Advance(1.1);
  EXPECT_FALSE(ref);

  music->OpenSound();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameSoundValue", -1), 1.0f);
}

TEST_F(AudioTest, MissingSoundIsNamedAndPlaysNothing) {
  auto* music = MakeManager();
  engine::Debug::Capture log;
  music->PlaySound("Sounds/NoSuchSound");
  EXPECT_TRUE(log.Contains("Sounds/NoSuchSound"));
  auto sounds = TempSounds();
  // A missing clip does not prevent the temporary object from being made; it has no clip and goes
  // on the usual one-second schedule.
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]->GetComponent<AudioSource>()->clip, nullptr);
  engine::Ref<engine::GameObject> ref(sounds[0]);
  rt.Advance(1.1);
  EXPECT_FALSE(ref);
}

TEST_F(AudioTest, VoiceChainPlaysClipAfterClipUntilCleared) {
  // A fixed seed makes the sequence of drawn clips repeatable.
  engine::Random::InitState(7);
  auto* music = MakeManager();
  music->talkVoiceRes = {"VoiceGo", "VoiceNice", "VoiceWow", "VoiceYeah"};
  const std::set<std::string> voices{"VoiceGo", "VoiceNice", "VoiceWow", "VoiceYeah"};
  music->PlayVoice();
  std::set<std::string> heard;
  int started = 0;
  engine::Ref<engine::GameObject> last;
  // 480 frames of 1/60 s cover eight seconds of the chain.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    for (auto* g : TempSounds()) {
      // Objects linger after their clip ends, so several can carry the tag at once; the one
      // counted last is skipped.
      if (engine::Ref<engine::GameObject>(g) == last) continue;
      auto* s = g->GetComponent<AudioSource>();
      // A clip counts as started only within its first 0.05 s, about three frames. Older objects
      // are past that point or silent, so they are not counted again when they are no longer the
      // last one.
      if (!s->isPlaying() || s->time() > 0.05f) continue;
      last = g;
      ++started;
      ASSERT_NE(s->clip, nullptr);
      heard.insert(s->clip->name());
    }
    Frame();
  }
  EXPECT_GE(started, 3) << "a clip follows a clip";
  for (auto& h : heard) EXPECT_TRUE(voices.count(h)) << h;

  music->ClaerVoice();
  EXPECT_TRUE(music->isStopVoice);
  Frame();
  EXPECT_TRUE(TempSounds().empty());
  // Five more seconds would give a chain that was still waiting time to start another clip.
  rt.Advance(5.0);
  EXPECT_TRUE(TempSounds().empty()) << "the chain ended";

  // After clearing, a new chain makes one object and drops it at once.
  music->PlayVoice();
  auto sounds = TempSounds();
  // The empty check comes first because sounds[0] exists only if an object was made.
  ASSERT_TRUE(sounds.empty() || sounds[0]->destroyRequested());
  Frame();
  EXPECT_TRUE(TempSounds().empty());
}

TEST_F(AudioTest, VoiceChainsDrawOnlyTheFirstFourClips) {
  auto* music = MakeManager();
  // The fifth entry is a real clip: a draw from five entries would play it.
  music->talkVoiceRes = {"VoiceGo", "VoiceNice", "VoiceWow", "VoiceYeah", "Button"};
  std::set<std::string> heard;
  // With even, independent draws from five entries, 80 draws would all miss the fifth with a
  // chance of 0.8^80, about 2 in 100 million. Fixed seeds also make the outcome the same on each
  // run.
  for (int seed = 1; seed <= 80; ++seed) {
    engine::Random::InitState(static_cast<unsigned>(seed));
    music->PlayVoice();
    for (auto* g : TempSounds()) {
      auto* source = g->GetComponent<AudioSource>();
      if (source->clip) heard.insert(source->clip->name());
      engine::Destroy(g);
    }
    // Ends this seed's chain before the next begins; the frame that follows removes the destroyed
    // objects so they are not collected again.
    music->StopAllCoroutines();
    Frame();
  }
  EXPECT_EQ(heard, (std::set<std::string>{"VoiceGo", "VoiceNice", "VoiceWow", "VoiceYeah"}));
}

TEST_F(AudioTest, VoiceChainWaitsForGameTime) {
  auto clip = engine::AudioClip::FromSamples(std::vector<float>(4800, 0.0f), 1, 48000, "Short");  // 0.1 s
  auto* music = MakeManager();
  music->PlayVoice({clip});
  engine::Time::timeScale(0);
  rt.Advance(1.0);
  EXPECT_EQ(TempSounds().size(), 1u) << "no next clip while paused";
  engine::Time::timeScale(1);
  // 0.15 s falls between the end of the first clip at 0.1 s and that of the second at about 0.2 s,
  // so exactly two objects exist.
  rt.Advance(0.15);
  EXPECT_EQ(TempSounds().size(), 2u) << "the next clip, while the last one's object lingers for a second";
}

TEST_F(AudioTest, InstanceIsMadeWhenTheSceneHasNone) {
  // Holds only if earlier tests in the same process left no manager behind, which is what clearing
  // the runtime in TearDown provides.
  ASSERT_FALSE(BKMusic::instance);
  engine::Debug::Capture log;
  BKMusic& music = BKMusic::Instance();
  EXPECT_TRUE(log.Contains("BKMusic"));
  EXPECT_NE(music.bkSource.get(), nullptr);
  // The second call has to return the same object instead of making another.
  EXPECT_EQ(&BKMusic::Instance(), &music);
}

}  // namespace
}  // namespace game::testing
