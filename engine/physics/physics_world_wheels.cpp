// Vaulter engine — the wheels: suspension rays and tyre forces, solved body by body.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/debug.h"
#include "engine/physics/layer_matrix.h"

namespace engine {

namespace {

constexpr float kRollingResistance = 0.015f;    // of the load, as a torque at the tyre
constexpr float kStaticGripSpeed = 1.0f;        // below this contact speed the tyre holds like static friction
constexpr float kMinSlipSpeed = 1.0f;           // slips are measured against at least this speed

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

/// Grip against slip normalised to the curve's extremum (1 at the extremum).
float CurveValue(const WheelFrictionCurve& c, float s) {
  float e = std::max(c.extremumSlip, 1e-4f);
  float sa = std::max(c.asymptoteSlip, e * 1.0001f) / e;
  float v;
  if (s <= 1.0f) v = c.extremumValue * s;
  else if (s < sa) v = c.extremumValue + (c.asymptoteValue - c.extremumValue) * (s - 1.0f) / (sa - 1.0f);
  else v = c.asymptoteValue;
  return std::max(0.0f, v * c.stiffness);
}

/// Keeps `f` only as far as `limit` (with the same sign) allows: a slip force never overshoots what it corrects.
float CapTowards(float f, float limit) {
  if (Sign(f) != Sign(limit)) return 0.0f;
  return Sign(f) * std::min(std::fabs(f), std::fabs(limit));
}

}  // namespace

// ---- wheels ---------------------------------------------------------------------------------------------------
// The wheels of one body are solved in sequence on a local copy of the body's velocity (with this step's gravity
// already in it): each wheel sees what the wheels before it did, like one pass of a contact solver. A tyre force
// that would stop a slide is sized with the body's true effective mass at the contact point, so four wheels together
// never overshoot and a parked car stays still instead of trembling.
struct PhysicsWorld::LocalBody {
  btTransform object;  // the body's object frame this step
  btQuaternion objectRot;
  btVector3 lin, ang, com;
  float invMass = 0;
  btMatrix3x3 invI;
  btVector3 VelocityAt(const btVector3& p) const { return lin + ang.cross(p - com); }
  float EffectiveMass(const btVector3& p, const btVector3& d) const {
    btVector3 rxd = (p - com).cross(d);
    float k = invMass + rxd.dot(invI * rxd);
    return k > 1e-12f ? 1.0f / k : 0.0f;
  }
  void Push(const btVector3& force, const btVector3& at, float dt) {
    lin += force * (invMass * dt);
    ang += invI * ((at - com).cross(force)) * dt;
    totalForce += force;
    totalTorque += (at - com).cross(force);
  }
  btVector3 totalForce{0, 0, 0}, totalTorque{0, 0, 0};
};

void PhysicsWorld::StepWheels(float dt) {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld || b.kinematic || b.wheels.empty()) continue;
    int n = 0;
    bool driven = false;
    for (WheelEntry* we : b.wheels)
      if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) {
        ++n;
        driven = driven || w->motorTorque != 0;
      }
    if (n == 0) continue;
    btRigidBody& body = *b.body;
    if (body.getActivationState() == ISLAND_SLEEPING) {
      if (!driven) continue;  // a parked car stays asleep until it is driven
      body.activate(true);
    }
    WeightShares(b);
    LocalBody lb;
    lb.object = BodyToObject(b);
    lb.objectRot = lb.object.getRotation();
    WheelCandidates(b, lb);
    lb.com = body.getCenterOfMassPosition();
    lb.invMass = body.getInvMass();
    lb.invI = body.getInvInertiaTensorWorld();
    lb.lin = body.getLinearVelocity() + body.getGravity() * dt;
    lb.ang = body.getAngularVelocity();
    for (WheelEntry* we : b.wheels)
      if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed)
        WheelSuspension(*we, *w, b, lb, dt);
    // Each wheel sees the ones solved before it: alternate the order so neither side is always first.
    const size_t count = b.wheels.size();
    for (size_t k = 0; k < count; ++k) {
      WheelEntry* we = b.wheels[(steps & 1) ? count - 1 - k : k];
      if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) WheelTyre(*we, *w, lb, dt);
    }
    body.applyCentralForce(lb.totalForce);
    body.applyTorque(lb.totalTorque);
  }
}

void PhysicsWorld::WheelCandidates(BodyEntry& b, const LocalBody& lb) {
  // One broadphase query for all the wheels of a body: the box around every wheel's ray.
  wheelCandidates.clear();
  const btTransform& O = lb.object;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  bool any = false;
  for (WheelEntry* we : b.wheels) {
    WheelCollider* w = we->ref.get();
    if (!w || !w->isActiveAndEnabled() || !we->posed) continue;
    btVector3 mount = O * ToBt(we->localPos);
    btVector3 up = quatRotate(lb.objectRot * ToBt(we->localRot), btVector3(0, 1, 0));
    btVector3 end = mount - up * (std::max(w->suspensionDistance, 0.0f) + std::max(w->radius, 0.01f));
    lo.setMin(mount);
    lo.setMin(end);
    hi.setMax(mount);
    hi.setMax(end);
    any = true;
  }
  if (!any) return;
  struct Collect : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
      out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  } cb;
  cb.out = &wheelCandidates;
  broadphase->aabbTest(lo - btVector3(0.05f, 0.05f, 0.05f), hi + btVector3(0.05f, 0.05f, 0.05f), cb);
}

void PhysicsWorld::WeightShares(BodyEntry& b) {
  // How the body's weight spreads over its wheels at rest: the spread closest to even that balances about the centre
  // of mass (exact by the lever rule for a car's four wheels), so a nose-heavy car still stands level.
  std::vector<WheelEntry*>& ws = b.wheels;
  // Worked out again only when a wheel came or went or moved on the body, or the centre of mass moved.
  bool same = b.shareInputs.size() == ws.size() && b.shareCom == b.com;
  for (size_t i = 0; i < ws.size() && same; ++i) {
    WheelCollider* w = ws[i]->ref.get();
    const bool counts = w && w->isActiveAndEnabled() && ws[i]->posed;
    same = b.shareInputs[i].wheel == ws[i] && b.shareInputs[i].counts == counts &&
           (!counts || b.shareInputs[i].at == ws[i]->localPos);
  }
  if (same) return;
  b.shareCom = b.com;
  b.shareInputs.clear();
  for (WheelEntry* we : ws) {
    WheelCollider* w = we->ref.get();
    b.shareInputs.push_back({we, w && w->isActiveAndEnabled() && we->posed, we->localPos});
  }
  int n = 0;
  float mx = 0, mz = 0;
  for (WheelEntry* we : ws)
    if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) {
      mx += we->localPos.x;
      mz += we->localPos.z;
      ++n;
    }
  if (n == 0) return;
  mx /= static_cast<float>(n);
  mz /= static_cast<float>(n);
  float a = 0, bb = 0, c = 0;  // M = [[a, b], [b, c]] = Σ q qᵀ
  for (WheelEntry* we : ws)
    if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) {
      float qx = we->localPos.x - mx, qz = we->localPos.z - mz;
      a += qx * qx;
      bb += qx * qz;
      c += qz * qz;
    }
  float dx = b.com.x - mx, dz = b.com.z - mz;
  float det = a * c - bb * bb;
  float ux = 0, uz = 0;
  if (std::fabs(det) > 1e-9f) {
    ux = (c * dx - bb * dz) / det;
    uz = (a * dz - bb * dx) / det;
  } else if (a + c > 1e-9f) {
    // Wheels in a line: balance along it only.
    ux = a > 1e-9f ? dx / a : 0;
    uz = c > 1e-9f ? dz / c : 0;
  }
  float total = 0;
  const float even = 1.0f / static_cast<float>(n);
  for (WheelEntry* we : ws)
    if (WheelCollider* w = we->ref.get(); w && w->isActiveAndEnabled() && we->posed) {
      float share = even + (we->localPos.x - mx) * ux + (we->localPos.z - mz) * uz;
      we->share = std::max(share, 0.05f * even);
      total += we->share;
    }
  for (WheelEntry* we : ws) we->share /= total;
}

void PhysicsWorld::WheelSuspension(WheelEntry& we, WheelCollider& w, BodyEntry& b, LocalBody& lb, float dt) {
  btRigidBody& body = *b.body;
  const btVector3 mount = lb.object * ToBt(we.localPos);
  const btQuaternion qw = lb.objectRot * ToBt(we.localRot);
  const btVector3 up = quatRotate(qw, btVector3(0, 1, 0));
  const btQuaternion steer(btVector3(0, 1, 0), w.steerAngle * Mathf::Deg2Rad);
  const float r = std::max(w.radius, 0.01f);
  const float travel = std::max(w.suspensionDistance, 0.0f);
  const float rayLen = travel + r;
  const float bodyMass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : 0.0f;
  const float share = bodyMass * we.share;
  w.sprungMass_ = share;
  we.up = up;
  we.heading = quatRotate(qw * steer, btVector3(0, 0, 1));
  we.contact = false;
  we.groundBody = nullptr;

  RayFilter rf;
  rf.layerMask = static_cast<int>(LayerMatrix::Row(w.gameObject().layer()));
  rf.hitTriggers = false;
  rf.ignoreOwner = b.key;
  RayResult hit;
  if (!RaycastAmong(wheelCandidates, mount, mount - up * rayLen, rf, hit)) return;

  const float d = hit.fraction * rayLen;
  const float x = rayLen - d;  // compression from full extension (beyond `travel` when bottomed out)
  const btVector3 P = mount - up * d;
  btVector3 n = hit.normal;
  if (n.length2() < 1e-12f) n = up;
  n.normalize();
  btRigidBody* ground = nullptr;
  if (hit.tag && hit.tag->kind == ObjectTag::Kind::Body && hit.tag->body && hit.tag->body->body)
    ground = hit.tag->body->body.get();
  btVector3 v = body.getVelocityInLocalPoint(P - body.getCenterOfMassPosition());
  if (ground) v -= ground->getVelocityInLocalPoint(P - ground->getCenterOfMassPosition());
  const btVector3 g = body.getGravity();
  const float gLen = g.length();
  const btVector3 gDir = gLen > 1e-6f ? g / gLen : btVector3(0, -1, 0);
  const float xdot = -v.dot(up);
  // The spring carries the wheel's share of the weight at its rest point, whatever its stiffness.
  const float weight = share * gLen * std::clamp(-up.dot(gDir), 0.0f, 1.0f);
  const float rest = (1.0f - std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f)) * travel;
  float fs = w.suspensionSpring.spring * (x - rest) + weight + w.suspensionSpring.damper * xdot;
  if (x > travel) {
    // Bottomed out: a stiff stop that swallows the impact instead of throwing the car back up.
    fs += 4.0f * w.suspensionSpring.spring * (x - travel);
    if (xdot > 0) fs += xdot * lb.EffectiveMass(P, up) / dt;
  }
  fs = std::max(0.0f, fs);
  const btVector3 force = up * fs;
  lb.Push(force, P, dt);
  if (ground && !ground->isStaticOrKinematicObject()) {
    ground->activate(true);
    ground->applyForce(-force, P - ground->getCenterOfMassPosition());
  }
  we.contact = true;
  we.point = P;
  we.normal = n;
  we.compression = x;
  we.load = fs;
  we.ground = hit.collider;
  we.groundBody = ground;
}

void PhysicsWorld::WheelTyre(WheelEntry& we, WheelCollider& w, LocalBody& lb, float dt) {
  const float r = std::max(w.radius, 0.01f);
  const float travel = std::max(w.suspensionDistance, 0.0f);
  const float inertia = std::max(0.5f * w.mass * r * r, 1e-3f);
  if (!we.contact) {
    // In the air: the wheel spins on its own.
    w.omega_ += w.motorTorque / inertia * dt;
    float slow = (std::max(0.0f, w.brakeTorque) + w.wheelDampingRate * std::fabs(w.omega_)) / inertia * dt;
    w.omega_ = Mathf::MoveTowards(w.omega_, 0.0f, slow);
    w.grounded_ = false;
    w.compression_ = 0;
    w.extension_ = travel;
    w.hit_ = WheelHit{};
    w.spinDegrees_ = std::fmod(w.spinDegrees_ + w.omega_ * dt * Mathf::Rad2Deg, 360.0f);
    return;
  }
  const btVector3& P = we.point;
  const btVector3& n = we.normal;
  const float load = we.load;
  btVector3 f = we.heading - n * we.heading.dot(n);
  if (f.length2() < 1e-8f) f = we.up.cross(n).cross(n);
  f.normalize();
  const btVector3 s = n.cross(f);  // to the wheel's right
  const btVector3 tyrePoint = P + we.up * w.forceAppPointDistance;
  btVector3 v = lb.VelocityAt(tyrePoint);
  if (we.groundBody) v -= we.groundBody->getVelocityInLocalPoint(P - we.groundBody->getCenterOfMassPosition());
  const float vLong = v.dot(f);
  const float vLat = v.dot(s);
  const float vRef = std::max(std::fabs(vLong), kMinSlipSpeed);
  const float vContact = std::sqrt(vLong * vLong + vLat * vLat);
  const float staticBlend = std::clamp(vContact / kStaticGripSpeed, 0.0f, 1.0f);  // 0 static … 1 slip model
  const float mF = lb.EffectiveMass(tyrePoint, f);
  const float mS = lb.EffectiveMass(tyrePoint, s);
  const WheelFrictionCurve& cx = w.forwardFriction;
  const WheelFrictionCurve& cy = w.sidewaysFriction;
  const float peakX = load * cx.extremumValue * cx.stiffness;
  const float peakY = load * cy.extremumValue * cy.stiffness;
  const float extX = std::max(cx.extremumSlip, 1e-4f) * vRef;  // surface speed difference at the peak
  const float extY = std::max(cy.extremumSlip, 1e-4f) * vRef;
  const float kx = peakX / extX;  // force per m/s of surface speed difference below the peak
  const float tm = w.motorTorque;
  const float tb = std::max(0.0f, w.brakeTorque) + kRollingResistance * load * r + w.wheelDampingRate * std::fabs(w.omega_);

  // The road's pull on the wheel for a surface speed difference: the slip curve (never pulling the body past the
  // wheel's speed), blended into static friction at walking pace.
  auto roadForce = [&](float ds) {
    float want = ds / dt * mF;
    float dyn = CapTowards(Sign(ds) * load * CurveValue(cx, std::fabs(ds) / extX), want);
    float stat = std::clamp(want, -peakX, peakX);
    return stat + (dyn - stat) * staticBlend;
  };

  // Wheel spin, solved implicitly (the tyre is far stiffer than one step): first, can the brake hold it still?
  float omega;
  const float hold = inertia * (0.0f - w.omega_) / dt - tm + roadForce(-vLong) * r;
  if (std::fabs(hold) <= tb) {
    omega = 0;
  } else {
    const float tbAct = Sign(hold) * tb;
    omega = (inertia * w.omega_ / dt + tm + tbAct + kx * r * vLong) / (inertia / dt + kx * r * r);
    float ds = omega * r - vLong;
    if (std::fabs(ds) > extX) {
      // Past the peak the grip no longer grows with slip: the wheel spins up (or locks) on its torque balance.
      float sg = Sign(ds);
      float slide = sg * load * CurveValue(cx, std::fabs(ds) / extX);
      omega = w.omega_ + (tm + tbAct - slide * r) * dt / inertia;
      float dsNew = omega * r - vLong;
      if (Sign(dsNew) != sg || std::fabs(dsNew) < extX) omega = (vLong + sg * extX) / r;
    }
    if (tb > 0 && omega != 0 && Sign(omega) == Sign(hold)) omega = 0;  // a brake never turns a wheel backwards
  }
  const float ds = omega * r - vLong;

  // Combined slip on the friction circle: each direction gets its share of the grip the total slip allows.
  const float sx = std::fabs(ds) / extX, sy = std::fabs(vLat) / extY;
  const float sc = std::sqrt(sx * sx + sy * sy);
  float fxDyn = 0, fyDyn = 0;
  if (sc > 1e-6f) {
    fxDyn = Sign(ds) * load * CurveValue(cx, sc) * (sx / sc);
    fyDyn = -Sign(vLat) * load * CurveValue(cy, sc) * (sy / sc);
  }
  const float fxWant = ds / dt * mF;
  const float fyWant = -vLat / dt * mS;
  float fx = std::clamp(fxWant, -peakX, peakX);
  float fy = std::clamp(fyWant, -peakY, peakY);
  fx += (CapTowards(fxDyn, fxWant) - fx) * staticBlend;
  fy += (CapTowards(fyDyn, fyWant) - fy) * staticBlend;
  const float limit = std::max(peakX, peakY);
  const float mag = std::sqrt(fx * fx + fy * fy);
  if (mag > limit && mag > 0) {
    fx *= limit / mag;
    fy *= limit / mag;
  }
  const btVector3 tyre = f * fx + s * fy;
  lb.Push(tyre, tyrePoint, dt);
  if (we.groundBody && !we.groundBody->isStaticOrKinematicObject())
    we.groundBody->applyForce(-tyre, P - we.groundBody->getCenterOfMassPosition());

  w.omega_ = omega;
  w.spinDegrees_ = std::fmod(w.spinDegrees_ + omega * dt * Mathf::Rad2Deg, 360.0f);
  w.grounded_ = true;
  w.compression_ = travel > 0 ? std::clamp(we.compression / travel, 0.0f, 1.0f) : 1.0f;
  w.extension_ = std::clamp(travel - we.compression, 0.0f, travel);
  w.hit_.point = FromBt(P);
  w.hit_.normal = FromBt(n);
  w.hit_.forwardDir = FromBt(f);
  w.hit_.sidewaysDir = FromBt(s);
  w.hit_.force = load;
  w.hit_.forwardSlip = -ds / vRef;
  w.hit_.sidewaysSlip = vLat / vRef;
  w.hit_.collider = we.ground;
}

}  // namespace engine
