// Vaulter render — billboard particle effects: smoke, rain, sparks, snow, explosions, dust.
//
// Particles are simulated on game time in Update, with or without a window (a paused game freezes them, and
// isPlaying() and particleCount() read the same headless as on screen); the renderer only draws them. Storage is a
// fixed pool of maxParticles: a steady effect allocates nothing per frame.
//
// Without a window (RenderWorld::drawn false) nobody sees where particles are, only how many live, so none is
// placed or moved: each keeps only its lifetime. Particles born between the same two steps age alike to the last
// bit (the same sums of the same steps), so they are kept together as a cohort with one age and their lifetimes in
// order, and a step ages a cohort once and lets the members whose time is up go. A particle born unseen draws the
// same random numbers as one born on screen, so the count, and the moment a one-shot effect ends, are exactly what
// they would be with a window. Should a window start drawing an effect that was running unseen, its particles
// appear at the emitter with their ages and lifetimes.
//
// Lifecycle, as the game expects it: Play() starts emitting (and emits burstCount at once); a looping system emits
// until Stop(); a non-looping one emits for `duration` seconds and stays playing until its last particle has died.
// Stop() ends emission at once (isPlaying() turns false) and lets living particles fade out; Clear() removes them.
// `enableEmission` pauses the steady emission without stopping the system. Emit(n) adds particles at any time.
// Deactivating the object clears its particles; a playOnAwake system starts again when it is enabled.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  enum class Kind { Smoke, Rain, Sparks, Snow, Explosion, Dust };

  // ---- Serialised fields ----
  /// "smoke", "rain", "sparks", "snow", "explosion" or "dust": how particles move and look.
  std::string kind = "smoke";
  /// Particles per second while emitting.
  float emissionRate = 10.0f;
  /// Seconds each particle lives (varied by ±20 %).
  float lifetime = 2.0f;
  /// Size in metres at birth.
  float startSize = 0.5f;
  Color startColor = Color::white();
  /// Metres per second at birth, along the emission direction (up, or down for rain and snow).
  float startSpeed = 1.0f;
  /// Multiples of 9.81 m/s² pulling down (negative floats up).
  float gravity = 0.0f;
  bool looping = true;
  bool playOnAwake = true;
  int maxParticles = 500;
  bool enableEmission = true;
  /// Seconds a non-looping system emits.
  float duration = 1.0f;
  /// Particles emitted at once by Play().
  int burstCount = 0;
  /// Half-angle of the emission cone, in degrees.
  float spread = 20.0f;
  /// Particles start within a sphere of this radius…
  float shapeRadius = 0.2f;
  /// …or, when any side is positive, within this box (a rain area above the camera).
  Vector3 boxSize{0, 0, 0};
  /// Particles stay where they were born as the emitter moves; false: they move with it.
  bool worldSpace = true;

  struct Particle {
    Vector3 position;  // world space, or the emitter's local space when !worldSpace
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;     // birth size
    float variation = 0;  // 0…1, per particle (size, spin and tint vary by it)
  };

  // ---- Control ----
  void Play();
  void Stop();
  /// Removes every living particle.
  void Clear();
  /// Adds n particles now (up to maxParticles alive), playing or not.
  void Emit(int n);
  bool isPlaying() const { return playing_; }
  /// Emitting by rate right now (playing, within the duration, emission enabled).
  bool isEmitting() const { return playing_ && emitting_ && enableEmission; }
  int particleCount() const { return alive_; }
  /// Living particles (the first particleCount() entries are alive). Asked while nothing draws them, it places
  /// them at the emitter.
  const Particle* particles();
  /// Seeds the effect's own random numbers (otherwise picked from the object): set before the object wakes, two
  /// effects with the same seed and the same settings emit the same particles.
  uint32_t randomSeed = 0;

  /// Advances the simulation by dt seconds of game time (Update calls it).
  void Simulate(float dt);

  /// The parsed kind; Smoke for an unknown name (files are checked when they load).
  Kind kindId() const;
  static bool IsKindName(const std::string& name);

  // ---- Look, read by the renderer ----
  struct Look {
    float endSize;      // size at death, as a multiple of the birth size
    bool additive;      // glows (sparks, fire) instead of covering
    bool streak;        // drawn stretched along the velocity (rain, sparks)
    float streakScale;  // streak length per unit of speed
    Color endColor;     // colour multiplier at death (smoke darkens, fire cools)
    float fadeIn;       // fraction of the life spent fading in
    float fadeOut;      // fraction of the life spent fading out
  };
  static Look LookOf(Kind kind);
  /// Colour of a particle now (start colour, tint over life, fade in and out), straight alpha.
  Color ColorOf(const Particle& p) const;
  /// Size of a particle now.
  float SizeOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  /// Particles born unseen between the same two steps: their age, and their lifetimes (in `lives_`, from
  /// `begin` to `end`, shortest first once sealed; those before `begin` have died).
  struct Cohort {
    float age = 0;
    int begin = 0, end = 0;
  };
  void EnsurePool();
  int capacity() const { return maxParticles > 0 ? maxParticles : 0; }
  void EmitNow(int n);
  void Spawn();
  void SpawnUnseen();
  void Fly(float dt);
  float LifetimeFrom(float draw) const { return std::max(0.01f, lifetime * (0.8f + 0.4f * draw)); }
  float Rand01() {
    // xorshift32: the effect's own stream, so particles never disturb the game's Random sequence.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
  }
  /// Moves the living particles to the store that suits whether they are seen (the pool, or the cohorts).
  void UseStore(bool seen);
  void AgeUnseen(float dt);
  void TrimUnseen(int keep);

  std::vector<Particle> pool_;
  int alive_ = 0;
  bool unseen_ = false;          // the living particles are in `cohorts_`, not in `pool_`
  std::vector<Cohort> cohorts_;  // oldest first; the last one is open (not yet aged) when `open_`
  std::vector<float> lives_;
  bool open_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float elapsed_ = 0;
  float emitCarry_ = 0;
  uint32_t rng_ = 0;
  mutable std::string parsedName_;
  mutable Kind parsedKind_ = Kind::Smoke;
};

}  // namespace engine
