/*
 * Simulates the particles of one emitter, keeping them in one of two stores depending on whether
 * the render world is drawn. The seen store is a pool whose first alive_ entries are full
 * particles; the unseen one holds just lifetimes, grouped into cohorts of equal age, so that
 * counts and the end of an effect still work without computing motion. Simulate picks the store,
 * ages what lives and then emits, while UseStore converts between the two. Both ways of spawning
 * draw equally many random numbers, so the random sequence does not depend on being drawn.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/render_world.h"

namespace engine {

namespace {

struct KindName {
  const char* name;
  ParticleSystem::Kind kind;
};
// A new kind needs a row here and a case in MotionOf and LookOf; the message in the field check
// lists the names by hand.
constexpr KindName kKinds[] = {
    {"smoke", ParticleSystem::Kind::Smoke},         {"rain", ParticleSystem::Kind::Rain},
    {"sparks", ParticleSystem::Kind::Sparks},       {"snow", ParticleSystem::Kind::Snow},
    {"explosion", ParticleSystem::Kind::Explosion}, {"dust", ParticleSystem::Kind::Dust},
};

/// Per-kind motion that is not a field: how fast particles slow down in air, and how they drift.
struct Motion {
  float drag;      // 1/s
  float buoyancy;  // m/s² upwards
  float sway;      // m/s² sideways wobble (snow)
};
Motion MotionOf(ParticleSystem::Kind k) {
  switch (k) {
    case ParticleSystem::Kind::Smoke: return {0.8f, 0.6f, 0.0f};
    case ParticleSystem::Kind::Rain: return {0.0f, 0.0f, 0.0f};
    case ParticleSystem::Kind::Sparks: return {0.6f, 0.0f, 0.0f};
    case ParticleSystem::Kind::Snow: return {0.5f, 0.0f, 1.2f};
    case ParticleSystem::Kind::Explosion: return {2.5f, 1.0f, 0.0f};
    case ParticleSystem::Kind::Dust: return {1.5f, 0.2f, 0.0f};
  }
  return {0, 0, 0};
}

bool EmitsDownwards(ParticleSystem::Kind k) {
  return k == ParticleSystem::Kind::Rain || k == ParticleSystem::Kind::Snow;
}

/// Any unit vector perpendicular to `d`.
Vector3 Perpendicular(Vector3 d) {
  // The helper axis must not be nearly parallel to `d`, or the cross product would shrink towards
  // zero. For straight up or down, the directions Spawn passes, |y| is 1 and the right axis is
  // used.
  Vector3 a = std::fabs(d.y) < 0.9f ? Vector3::up() : Vector3::right();
  return Vector3::Cross(d, a).normalized();
}

}  // namespace

// The field table is written by hand so that "kind" is checked against the known effects.
namespace {
const bool registered = [] {
  FieldInfo kind;
  kind.name = "kind";
  kind.check = [](const Json& j) -> std::string {
    if (!j.is_string()) return "expected a particle kind (string), got " + detail::JsonTypeName(j);
    if (ParticleSystem::IsKindName(j.get<std::string>())) return {};
    return "unknown particle kind \"" + j.get<std::string>() + "\" (known: smoke, rain, sparks, snow, explosion, dust)";
  };
  kind.read = [](void* obj, const Json& j, LoadContext&) { static_cast<ParticleSystem*>(obj)->kind = j.get<std::string>(); };
  kind.write = [](const void* obj, SaveContext&) -> Json { return static_cast<const ParticleSystem*>(obj)->kind; };
  using P = ParticleSystem;
  std::vector<FieldInfo> fields{kind,
                                MakeField("emissionRate", &P::emissionRate),
                                MakeField("lifetime", &P::lifetime),
                                MakeField("startSize", &P::startSize),
                                MakeField("startColor", &P::startColor),
                                MakeField("startSpeed", &P::startSpeed),
                                MakeField("gravity", &P::gravity),
                                MakeField("looping", &P::looping),
                                MakeField("playOnAwake", &P::playOnAwake),
                                MakeField("maxParticles", &P::maxParticles),
                                MakeField("enableEmission", &P::enableEmission),
                                MakeField("duration", &P::duration),
                                MakeField("burstCount", &P::burstCount),
                                MakeField("spread", &P::spread),
                                MakeField("shapeRadius", &P::shapeRadius),
                                MakeField("boxSize", &P::boxSize),
                                MakeField("worldSpace", &P::worldSpace)};
  return TypeRegistry::Register<ParticleSystem>("ParticleSystem", "", std::move(fields));
}();
}  // namespace

bool ParticleSystem::IsKindName(const std::string& name) {
  for (const auto& k : kKinds)
    if (name == k.name) return true;
  return false;
}

// Caches the parsed name, so the table is walked only after `kind` changes. A name that is not in
// the table counts as smoke.
ParticleSystem::Kind ParticleSystem::kindId() const {
  if (parsedName_ != kind) {
    parsedName_ = kind;
    parsedKind_ = Kind::Smoke;
    for (const auto& k : kKinds)
      if (kind == k.name) parsedKind_ = k.kind;
  }
  return parsedKind_;
}

ParticleSystem::Look ParticleSystem::LookOf(Kind k) {
  switch (k) {
    case Kind::Smoke: return {3.0f, false, false, 0.0f, {0.75f, 0.75f, 0.78f, 1}, 0.12f, 1.0f};
    case Kind::Rain: return {1.0f, false, true, 0.06f, {1, 1, 1, 1}, 0.05f, 0.15f};
    case Kind::Sparks: return {0.4f, true, true, 0.05f, {1.0f, 0.45f, 0.15f, 1}, 0.0f, 0.6f};
    case Kind::Snow: return {1.0f, false, false, 0.0f, {1, 1, 1, 1}, 0.1f, 0.25f};
    case Kind::Explosion: return {2.6f, false, false, 0.0f, {0.25f, 0.22f, 0.22f, 1}, 0.03f, 0.8f};
    case Kind::Dust: return {2.5f, false, false, 0.0f, {1, 1, 1, 1}, 0.15f, 0.9f};
  }
  return {1, false, false, 0, {1, 1, 1, 1}, 0, 1};
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  Look look = LookOf(kindId());
  // A lifetime of zero or less counts as fully aged, which also avoids dividing by zero.
  float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
  Color c = Color::Lerp(startColor, startColor * look.endColor, t);
  // The blend above mixes alpha too, so it is put back to the starting value before the fades
  // apply. With fadeIn 0.1, a particle at t = 0.05 has half its alpha; with fadeOut 0.25, one at t
  // = 0.9 has 0.4 of it.
  c.a = startColor.a;
  float in = look.fadeIn > 0 ? Mathf::Clamp01(t / look.fadeIn) : 1.0f;
  float out = look.fadeOut > 0 ? Mathf::Clamp01((1.0f - t) / look.fadeOut) : 1.0f;
  c.a *= in * out;
  return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  Look look = LookOf(kindId());
  float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
  // Ease out: smoke puffs swell quickly, then drift.
  float g = 1.0f - (1.0f - t) * (1.0f - t);
  // With endSize 3 and half the lifetime gone, g is 0.75 and the particle is already 2.5 times its
  // starting size.
  return p.size * (1.0f + (look.endSize - 1.0f) * g);
}

void ParticleSystem::Awake() {
  // A non-zero randomSeed makes the effect repeatable; zero derives the state from the instance
  // id, so that emitters normally start differently.
  rng_ = randomSeed ? randomSeed : 0x9E3779B9u ^ (instanceId().index * 2654435761u) ^ instanceId().generation;
  if (rng_ == 0) rng_ = 1;
  RenderWorld::Get().particles.Add(this);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  emitting_ = false;
  Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Restarts the timers but keeps the particles already alive. The burst goes through Emit, which
// selects the store itself, because Play can be called outside Simulate.
void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  elapsed_ = 0;
  emitCarry_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

// Living particles stay and age out, since Simulate ages them whether or not the system is
// playing.
void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
  emitCarry_ = 0;
}

// Setting alive_ to zero is enough to empty the pool, whose memory is kept; the cohort data must
// be reset with it so that both stores agree.
void ParticleSystem::Clear() {
  alive_ = 0;
  cohorts_.clear();
  lives_.clear();
  open_ = false;
}

// Switches to the pool first, because unseen particles have no positions. Only the first alive_
// entries are living, and the pointer lasts until the pool is resized.
const ParticleSystem::Particle* ParticleSystem::particles() {
  UseStore(true);
  return pool_.data();
}

// Applies the current capacity to the store in use. In the pool, going from 100 to 60 with 80
// alive keeps the first 60.
void ParticleSystem::EnsurePool() {
  const int want = capacity();
  if (unseen_) {
    if (alive_ > want) TrimUnseen(want);
    return;
  }
  if (pool_.size() != static_cast<size_t>(want)) {
    pool_.resize(static_cast<size_t>(want));
    alive_ = std::min(alive_, want);
  }
}

void ParticleSystem::UseStore(bool seen) {
  // The two flags have opposite meanings, so unequal values mean that the right store is already
  // in use.
  if (seen != unseen_) return;
  if (seen) {
    // Drawn from now on: the unseen particles appear at the emitter, with their ages and lifetimes.
    unseen_ = false;
    // Needs unseen_ to be false already; otherwise it would trim the cohorts instead of sizing the
    // pool.
    EnsurePool();
    const Vector3 at = worldSpace ? transform().position() : Vector3::zero();
    int k = 0;
    for (const Cohort& c : cohorts_)
      for (int i = c.begin; i < c.end && k < static_cast<int>(pool_.size()); ++i) {
        Particle& p = pool_[static_cast<size_t>(k++)];
        p = Particle{};
        p.position = at;
        p.age = c.age;
        p.lifetime = lives_[static_cast<size_t>(i)];
        // The middle variation matches the size set below: Spawn's formula gives 0.8 + 0.4 * 0.5 =
        // 1 times startSize.
        p.variation = 0.5f;
        p.size = startSize;
      }
    alive_ = k;
    cohorts_.clear();
    lives_.clear();
    open_ = false;
    return;
  }
  // No longer drawn: particles of the same age form a cohort (oldest first, lifetimes shortest first).
  unseen_ = true;
  std::vector<Particle> living(pool_.begin(), pool_.begin() + alive_);
  std::sort(living.begin(), living.end(), [](const Particle& a, const Particle& b) {
    return a.age != b.age ? a.age > b.age : a.lifetime < b.lifetime;
  });
  cohorts_.clear();
  lives_.clear();
  // These cohorts are sorted and may be older than zero, so the next spawn has to open one of its
  // own.
  open_ = false;
  // Sorting put equal ages side by side, so comparing with the last cohort is enough. Ages 2, 2, 1
  // with lifetimes 3, 4, 5 give the ranges 0 to 2 and 2 to 3.
  for (const Particle& p : living) {
    if (cohorts_.empty() || cohorts_.back().age != p.age)
      cohorts_.push_back({p.age, static_cast<int>(lives_.size()), static_cast<int>(lives_.size())});
    lives_.push_back(p.lifetime);
    cohorts_.back().end++;
  }
}

void ParticleSystem::AgeUnseen(float dt) {
  // The open cohort was filled in spawn order. It is sorted once here, as the scan below needs
  // ascending lifetimes, and closed, so that later spawns start again at age 0.
  if (open_) {
    Cohort& c = cohorts_.back();
    std::sort(lives_.begin() + c.begin, lives_.begin() + c.end);
    open_ = false;
  }
  // The same test as a drawn particle's (its age, grown by the same steps, reaching its lifetime), once per cohort.
  for (Cohort& c : cohorts_) {
    c.age += dt;
    // The shortest lifetimes come first, so the dead are always at the front: with lifetimes 1,
    // 1.5 and 2 at age 1.6, begin moves on by two.
    const int before = c.begin;
    while (c.begin < c.end && lives_[static_cast<size_t>(c.begin)] <= c.age) ++c.begin;
    alive_ -= c.begin - before;
  }
  // Only empty cohorts at the front are removed; one emptied further back waits until those before
  // it are gone.
  size_t gone = 0;
  while (gone < cohorts_.size() && cohorts_[gone].begin == cohorts_[gone].end) ++gone;
  if (gone > 0) cohorts_.erase(cohorts_.begin(), cohorts_.begin() + static_cast<std::ptrdiff_t>(gone));
  if (cohorts_.empty()) {
    lives_.clear();
  } else if (const int dead = cohorts_.front().begin; dead > 256 && static_cast<size_t>(dead) * 2 > lives_.size()) {
    // The lifetimes of the dead are given back now and then, not every step.
    lives_.erase(lives_.begin(), lives_.begin() + dead);
    // The ranges index into lives_, so they shift with it. With 300 dead out of 500, a cohort at
    // 300 to 350 moves to 0 to 50.
    for (Cohort& c : cohorts_) {
      c.begin -= dead;
      c.end -= dead;
    }
  }
}

void ParticleSystem::TrimUnseen(int keep) {
  // maxParticles lowered under a running effect: the youngest go (which ones go from the drawn pool depends on an
  // order nobody sees).
  int excess = alive_ - keep;
  // Takes from the newest cohort backwards. With cohorts of 30, 20 and 10 and room for 45, the
  // last loses all 10 and the middle one 5.
  while (excess > 0 && !cohorts_.empty()) {
    Cohort& c = cohorts_.back();
    const int take = std::min(excess, c.end - c.begin);
    c.end -= take;
    excess -= take;
    if (c.begin == c.end) {
      cohorts_.pop_back();
      // Only the last cohort can be open, so removing it leaves none open.
      open_ = false;
    }
  }
  alive_ = keep;
  // The last cohort must end exactly where lives_ ends, because SpawnUnseen appends there and just
  // advances `end`.
  lives_.resize(cohorts_.empty() ? 0 : static_cast<size_t>(cohorts_.back().end));
}

void ParticleSystem::Emit(int n) {
  const RenderWorld* world = RenderWorld::Find();
  UseStore(world && world->drawn);
  EmitNow(n);
}

// Expects the store to be chosen already. Particles beyond the capacity are dropped, not queued
// for later.
void ParticleSystem::EmitNow(int n) {
  EnsurePool();
  if (unseen_) {
    for (int i = 0; i < n && alive_ < capacity(); ++i) SpawnUnseen();
    return;
  }
  for (int i = 0; i < n && alive_ < static_cast<int>(pool_.size()); ++i) Spawn();
}

void ParticleSystem::SpawnUnseen() {
  // The random numbers a particle on screen draws: its start (three in a box, four in a sphere), its direction (two)
  // and its speed, then its lifetime, then its variation.
  const bool box = boxSize.x > 0 || boxSize.y > 0 || boxSize.z > 0;
  for (int i = box ? 6 : 7; i > 0; --i) Rand01();
  // Particles spawned between two ageing steps share one cohort, since they all have age 0.
  if (!open_) {
    const int at = static_cast<int>(lives_.size());
    cohorts_.push_back({0, at, at});
    open_ = true;
  }
  lives_.push_back(LifetimeFrom(Rand01()));
  cohorts_.back().end++;
  Rand01();
  ++alive_;
}

// Needs a free pool slot and does not check for one; the loop in EmitNow does.
void ParticleSystem::Spawn() {
  Kind k = kindId();
  Particle& p = pool_[static_cast<size_t>(alive_++)];
  // Start point inside the emitter's sphere or box, in its local space.
  Vector3 local;
  if (boxSize.x > 0 || boxSize.y > 0 || boxSize.z > 0) {
    // Braced initializers are evaluated left to right, which fixes which random number goes to
    // which axis.
    local = {(Rand01() - 0.5f) * boxSize.x, (Rand01() - 0.5f) * boxSize.y, (Rand01() - 0.5f) * boxSize.z};
  } else {
    Vector3 d{Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1};
    // The cube root evens out the density over the volume: a random value of 0.125 gives half the
    // radius, and half the radius encloses an eighth of the sphere.
    local = d.normalized() * (shapeRadius * std::cbrt(Rand01()));
  }
  // Direction inside the cone around up (or down).
  Vector3 axis = EmitsDownwards(k) ? Vector3::down() : Vector3::up();
  float cone = Mathf::Clamp(spread, 0.0f, 180.0f) * Mathf::Deg2Rad;
  // Picking the cosine evenly spreads directions evenly over the cone's cap. With spread 60 the
  // cosine runs from 1 down to 0.5, and a random value of 0.5 gives 0.75, about 41 degrees off the
  // axis.
  float cosA = 1.0f - Rand01() * (1.0f - std::cos(cone));
  float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  float phi = Rand01() * 2.0f * Mathf::PI;
  Vector3 u = Perpendicular(axis), w = Vector3::Cross(axis, u);
  Vector3 dirLocal = axis * cosA + u * (sinA * std::cos(phi)) + w * (sinA * std::sin(phi));
  float speed = startSpeed * (0.8f + 0.4f * Rand01());
  // World-space particles are placed once, here, and do not follow the emitter when it moves
  // later.
  if (worldSpace) {
    const Transform& t = transform();
    p.position = t.TransformPoint(local);
    p.velocity = t.TransformDirection(dirLocal) * speed;
  } else {
    p.position = local;
    p.velocity = dirLocal * speed;
  }
  p.age = 0;
  p.lifetime = LifetimeFrom(Rand01());
  p.variation = Rand01();
  p.size = startSize * (0.8f + 0.4f * p.variation);
}

void ParticleSystem::Simulate(float dt) {
  const RenderWorld* world = RenderWorld::Find();
  UseStore(world && world->drawn);
  EnsurePool();
  if (dt < 0) dt = 0;
  // Ageing comes before emission, so a new particle keeps age 0 until the next step.
  if (unseen_) AgeUnseen(dt);
  else Fly(dt);

  if (playing_ && emitting_) {
    if (!looping) {
      elapsed_ += dt;
      if (elapsed_ >= duration) emitting_ = false;
    }
    if (emitting_ && enableEmission && emissionRate > 0) {
      // The fraction is carried over so that low rates still emit: at 25 per second and 0.016 s
      // steps the carry goes 0.4, 0.8, 1.2, and the third step emits one and keeps 0.2.
      emitCarry_ += emissionRate * dt;
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      EmitNow(n);
    } else {
      // Dropping the fraction means that emission starts from nothing when it is switched on
      // again.
      emitCarry_ = 0;
    }
  }
  // A non-looping effect has finished once it stopped emitting and its last particle died.
  if (playing_ && !emitting_ && alive_ == 0) playing_ = false;
}

void ParticleSystem::Fly(float dt) {
  Kind k = kindId();
  Motion m = MotionOf(k);
  // Gravity is a world direction: in local space it is turned into the emitter's frame.
  Vector3 down = worldSpace ? Vector3::down() : transform().InverseTransformDirection(Vector3::down());
  // Buoyancy is subtracted along `down`, so it pushes up. Smoke with gravity 0.1 gets 0.981 - 0.6
  // = 0.381 m/s² downwards.
  Vector3 accel = down * (gravity * 9.81f) - down * m.buoyancy;
  // The exponential makes drag independent of the step length: two steps of 0.25 s slow a particle
  // as much as one of 0.5 s.
  float dragKeep = m.drag > 0 ? std::exp(-m.drag * dt) : 1.0f;
  for (int i = 0; i < alive_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool_[static_cast<size_t>(--alive_)];  // the last one takes its place
      // `i` stays put, because the particle just moved into this slot has not been stepped yet.
      continue;
    }
    p.velocity = (p.velocity + accel * dt) * dragKeep;
    if (m.sway > 0) {
      // The variation shifts the phase, so flakes of the same age do not sway in unison.
      float s = std::sin(p.age * 1.7f + p.variation * 6.283f);
      p.velocity += Vector3{s, 0, std::cos(p.age * 1.3f + p.variation * 4.0f)} * (m.sway * dt);
    }
    p.position += p.velocity * dt;
    ++i;
  }
}

}  // namespace engine
