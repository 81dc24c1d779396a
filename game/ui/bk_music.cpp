#include "game/ui/bk_music.h"

#include <algorithm>

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/vehicle/car_audio.h"

namespace game {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

REFLECT(BKMusic, talkVoiceRes);

engine::Ref<BKMusic> BKMusic::instance;

namespace {
constexpr const char* kMusicKey = "GameMusicValue";
constexpr const char* kSoundKey = "GameSoundValue";
constexpr const char* kTempTag = "TempSounds";

// Missing sounds are named once in the log (the cache remembers the failure) and play as silence.
std::shared_ptr<AudioClip> LoadClip(const std::string& res) { return engine::Resources::LoadAsset<AudioClip>(res); }
}  // namespace

BKMusic& BKMusic::Instance() {
  if (!instance) {
    engine::Debug::LogWarning("BKMusic: no audio manager in this scene; making one");
    auto* obj = GameObject::Create("BKMusic");
    obj->AddComponent<AudioSource>()->playOnAwake = false;
    obj->AddComponent<BKMusic>();
  }
  return *instance;
}

void BKMusic::Awake() {
  instance = this;
  bkSource = GetComponent<AudioSource>();
  if (!bkSource) {
    engine::Debug::LogWarning("BKMusic: \"" + transform().path() + "\" has no AudioSource for the music; adding one");
    auto* source = gameObject().AddComponent<AudioSource>();
    source->playOnAwake = false;
    bkSource = source;
  }
  // Car engines and tyres follow the sound setting too.
  engine::CarAudio::soundSetting = [] { return instance ? instance->SoundValue() : 1.0f; };
  // Writes both settings back, so the first run leaves both keys in the preferences.
  ChangeMusicValue(MusicValue());
  SoundValue(SoundValue());
  engine::DontDestroyOnLoad(&gameObject());
}

float BKMusic::MusicValue() {
  musicValue = engine::PlayerPrefs::GetFloat(kMusicKey, 1.0f);
  return musicValue;
}

void BKMusic::MusicValue(float value) {
  musicValue = value;
  engine::PlayerPrefs::SetFloat(kMusicKey, value);
  engine::PlayerPrefs::Save();
}

float BKMusic::SoundValue() {
  soundValue = engine::PlayerPrefs::GetFloat(kSoundKey, 1.0f);
  return soundValue;
}

void BKMusic::SoundValue(float value) {
  soundValue = value;
  engine::PlayerPrefs::SetFloat(kSoundKey, value);
  engine::PlayerPrefs::Save();
}

void BKMusic::ChangeMusicValue(float value) {
  if (AudioSource* s = bkSource.get()) s->volume = value;
  MusicValue(value);
}

void BKMusic::ChangeSoundValue(float value) { SoundValue(value); }

void BKMusic::PlayMusic(const std::string& res) {
  MusicValue(1.0f);
  AudioSource* s = bkSource.get();
  if (!s) return;
  s->clip = LoadClip(res);
  s->loop = true;  // background music runs for the whole session, not once
  s->volume = MusicValue();
  s->Play();
  s->mute = false;
}

void BKMusic::StopMusic() {
  if (AudioSource* s = bkSource.get()) {
    s->Stop();
    s->mute = true;
  }
  MusicValue(0.0f);
}

void BKMusic::SetIsOpen(bool isOpen) {
  if (AudioSource* s = bkSource.get()) s->mute = !isOpen;
}

void BKMusic::OpenSound() { SoundValue(1.0f); }

void BKMusic::StopSound() {
  SoundValue(0.0f);
  ClaerVoice();
}

void BKMusic::ClaerVoice() {
  StopAllCoroutines();
  isStopVoice = true;
  for (GameObject* g : engine::Objects::FindGameObjectsWithTag(kTempTag)) {
    // Silence now; the object itself goes at the end of the frame.
    for (AudioSource* s : g->GetComponents<AudioSource>()) s->Stop();
    engine::Destroy(g);
  }
}

GameObject* BKMusic::MakeSoundObject(const std::shared_ptr<AudioClip>& clip) {
  auto* obj = GameObject::Create("SoundTempObj");
  obj->tag(kTempTag);
  auto* source = obj->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = clip;
  // Read at every sound: with sound off the object is still made, silently.
  source->volume = SoundValue();
  source->Play();
  return obj;
}

void BKMusic::PlaySound(const std::string& res) { PlaySound(res, 1.0f); }

void BKMusic::PlaySound(const std::string& res, float desTime) {
  engine::Destroy(MakeSoundObject(LoadClip(res)), desTime);
}

void BKMusic::PlayVoice() {
  if (talkVoiceRes.empty()) {
    engine::Debug::LogError("BKMusic: \"" + transform().path() + "\" has no voice clips in talkVoiceRes");
    return;
  }
  StartCoroutine(VoiceStep(nullptr));
}

void BKMusic::PlayVoice(std::vector<std::shared_ptr<AudioClip>> audioClips) {
  if (audioClips.empty()) return;
  StartCoroutine(VoiceStep(std::make_shared<const std::vector<std::shared_ptr<AudioClip>>>(std::move(audioClips))));
}

engine::Routine BKMusic::VoiceStep(Clips clips) {
  std::shared_ptr<AudioClip> clip;
  if (clips) {
    clip = (*clips)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips->size())))];
  } else {
    // Only the first four voices take part (fewer when the scene lists fewer).
    int count = std::min<int>(4, static_cast<int>(talkVoiceRes.size()));
    clip = LoadClip("Sounds/" + talkVoiceRes[static_cast<size_t>(engine::Random::Range(0, count))]);
  }
  engine::Ref<GameObject> obj(MakeSoundObject(clip));
  if (isStopVoice) {
    engine::Destroy(obj.get());
    co_return;
  }
  // A missing clip would chain a new object every frame: the chain ends there instead.
  if (!clip) {
    engine::Destroy(obj.get(), 1.0f);
    co_return;
  }
  co_await engine::WaitForSeconds{clip->length()};
  if (clips) StartCoroutine(VoiceStep(clips));
  else PlayVoice();
  if (obj) engine::Destroy(obj.get(), 1.0f);
}

}  // namespace game
