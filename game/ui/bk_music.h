// Vaulter — the front end's audio: background music, one-shot sounds and chains of voice clips.
//
//   BKMusic::Instance().PlaySound("Sounds/Button");     // every panel button
//   BKMusic::Instance().PlayMusic("Sounds/BGM");        // music on (and remembered)
//   BKMusic::Instance().StopSound();                    // sound effects off (and remembered)
//
// One BKMusic with an AudioSource lives on an object of the first scene and survives scene loads. The two volume
// settings are kept in the preferences "GameMusicValue" and "GameSoundValue" (1 on, 0 off; 1 when absent), saved at
// every change. One-shot sounds play on throw-away objects "SoundTempObj" tagged "TempSounds".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace game {

class BKMusic : public engine::Component {
 public:
  /// The live audio manager; a later-created one takes over.
  static engine::Ref<BKMusic> instance;
  /// The live audio manager. A scene without one gets one made on the spot (with a warning), so a panel button
  /// never finds the audio missing.
  static BKMusic& Instance();

  /// Music player: the AudioSource on the same object.
  engine::Ref<engine::AudioSource> bkSource;
  /// Voice clips below "Sounds/" for PlayVoice(); the first four are used.
  std::vector<std::string> talkVoiceRes;
  /// Once set, a voice chain stops at its next clip. Never cleared.
  bool isStopVoice = false;
  float musicValue = 1.0f;
  float soundValue = 1.0f;

  // ---- Volume settings (read from and written to the preferences) ----
  float MusicValue();
  void MusicValue(float value);
  float SoundValue();
  void SoundValue(float value);
  void ChangeMusicValue(float value);
  void ChangeSoundValue(float value);

  // ---- Music ----
  /// Music on: the volume setting goes to 1, `res` plays on the music source.
  void PlayMusic(const std::string& res);
  /// Music off: stopped, muted, volume setting 0.
  void StopMusic();
  /// Mutes or unmutes the music without touching the settings.
  void SetIsOpen(bool isOpen);

  // ---- Sounds ----
  void OpenSound();
  /// Sound off; also cuts every sound still playing.
  void StopSound();
  /// Ends every voice chain and destroys every temporary sound object at once.
  void ClaerVoice();
  /// One-shot sound, its object destroyed after 1 s (or `desTime`) of game time; a longer clip is cut off.
  void PlaySound(const std::string& res);
  void PlaySound(const std::string& res, float desTime);
  /// A chain of random voice clips from talkVoiceRes, one after another.
  void PlayVoice();
  /// The same with clips of the caller's own.
  void PlayVoice(std::vector<std::shared_ptr<engine::AudioClip>> audioClips);

  void Awake() override;

 private:
  using Clips = std::shared_ptr<const std::vector<std::shared_ptr<engine::AudioClip>>>;
  engine::GameObject* MakeSoundObject(const std::shared_ptr<engine::AudioClip>& clip);
  engine::Routine VoiceStep(Clips clips);
};

}  // namespace game
