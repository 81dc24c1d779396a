// Vaulter render — particles: every system's particles streamed into one buffer, one draw per system, far first.
#include "engine/render/render_system_impl.h"

#include <algorithm>
#include <cstring>

#include "engine/render/render_world.h"

namespace engine {

using namespace render_detail;

// Collects the active systems this camera sees, writes their particles into one instance buffer
// and draws each system as instanced quads. Sorting is by the distance to each system's origin, so
// particles within one system blend in pool order.
void RenderSystem::Impl::DrawParticles(Camera& cam, const Matrix4x4& viewProj, Vector3 camPos,
                                       const SceneLighting& lighting) {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;
  particleOrder.clear();
  world->particles.ForEachActive([&](ParticleSystem& ps) {
    if (ps.particleCount() == 0) return;
    // Masking with 31 keeps the shift inside 32 bits: layer 33 tests bit 1.
    if (!(static_cast<unsigned>(cam.cullingMask) & (1u << (ps.gameObject().layer() & 31)))) return;
    particleOrder.emplace_back((ps.transform().position() - camPos).sqrMagnitude(), &ps);
  });
  if (particleOrder.empty()) return;
  // Far effects first, so nearer smoke covers them.
  std::sort(particleOrder.begin(), particleOrder.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  Quaternion q = cam.transform().rotation();
  particle.Use();
  particle.Set("u_viewProj", viewProj);
  particle.Set("u_camPos", camPos);
  particle.Set("u_camRight", q * Vector3::right());
  particle.Set("u_camUp", q * Vector3::up());
  particle.Set("u_fog", lighting.fog ? 1 : 0);
  particle.Set("u_fogColor", gl::Linear(lighting.fogColor));
  particle.Set("u_fogRange", Vector2{lighting.fogStart, lighting.fogEnd});
  // Every system's particles into one stream first, then one draw per system from its part of it.
  particleData.clear();
  particleRanges.clear();
  for (auto& [dist, ps] : particleOrder) {
    ParticleSystem::Look look = ParticleSystem::LookOf(ps->kindId());
    int n = ps->particleCount();
    size_t at = particleData.size();
    particleData.resize(at + static_cast<size_t>(n) * kParticleFloats);
    // Kept as a particle index, not a float index, and in the same order as particleOrder, so
    // entry k of both belongs to the same system.
    particleRanges.push_back(at / kParticleFloats);
    Matrix4x4 toWorld = ps->worldSpace ? Matrix4x4::identity() : ps->transform().localToWorldMatrix();
    const ParticleSystem::Particle* parts = ps->particles();
    float* out = particleData.data() + at;
    for (int i = 0; i < n; ++i) {
      const auto& p = parts[i];
      Vector3 pos = ps->worldSpace ? p.position : toWorld.MultiplyPoint3x4(p.position);
      Vector3 vel = ps->worldSpace ? p.velocity : toWorld.MultiplyVector(p.velocity);
      Color c = ps->ColorOf(p);
      Vector3 lc = gl::Linear(c);
      // A streak is stretched along its velocity: a streakScale of 0.05 turns 10 m/s into an axis
      // 0.5 long. A zero axis goes with the kinds that do not streak.
      Vector3 axis = look.streak ? vel * look.streakScale : Vector3::zero();
      // The variation sets both the starting angle, up to a full turn, and the turning speed, from
      // -0.5 to 0.5 rad/s. With variation 0.75 at age 2 the angle is 4.71 + 0.5 = 5.21 radians.
      float spin = p.variation * 6.2831853f + p.age * (p.variation - 0.5f);
      float v[kParticleFloats] = {pos.x, pos.y, pos.z, ps->SizeOf(p), lc.x, lc.y, lc.z, c.a, axis.x, axis.y, axis.z,
                                  spin};
      std::memcpy(out, v, sizeof(v));
      out += kParticleFloats;
    }
  }
  glBindVertexArray(0);
  particleStream.Fill(GL_ARRAY_BUFFER, particleData.data(), particleData.size() * sizeof(float));
  glBindVertexArray(particleVao);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Particles do not write depth, so the quads cannot cut holes into each other where they
  // overlap.
  glDepthMask(GL_FALSE);
  for (size_t k = 0; k < particleOrder.size(); ++k) {
    ParticleSystem* ps = particleOrder[k].second;
    ParticleSystem::Look look = ParticleSystem::LookOf(ps->kindId());
    int n = ps->particleCount();
    // An instanced draw starts at instance 0, so the attribute pointers are moved to the system's
    // first particle instead. With 12 floats a particle, particle 100 starts at byte 4800.
    GLintptr offset = static_cast<GLintptr>(particleRanges[k] * kParticleFloats * sizeof(float));
    for (int a = 0; a < 3; ++a)
      glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                            reinterpret_cast<void*>(offset + static_cast<GLintptr>(a * 4 * sizeof(float))));
    if (look.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particle.Set("u_streak", look.streak ? 1 : 0);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    ++stats.drawCalls;
    stats.particles += n;
    // Each instance is a strip of four vertices, that is two triangles.
    handOff.Queued(2 * n);
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth writes must come back on, since a glClear of the depth buffer has no effect while they
  // are masked.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
