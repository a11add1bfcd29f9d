// Bodies: creation, motion type, mass, drag, forces, and rebuilding their shapes.
#include "engine/physics/BulletWorld.h"

#include <fmt/format.h>

namespace engine::physics::bullet {

// Builds the body around an empty compound, since colliders attach later. The steps are ordered:
// mass and pose first, then the motion type, then entry into the world, and velocities last.
BodyId BulletWorld::CreateBody(const BodyDesc& desc) {
  const BodyId id = bodies_.Insert(BodySlot{});
  const uint32_t index = id.index;
  BodySlot& b = bodies_.At(index);
  b.name = desc.name;
  b.userData = desc.userData;
  b.group = desc.collisionGroup;
  b.kinematic = desc.isKinematic;
  b.useGravity = desc.useGravity;
  b.constraints = desc.constraints;
  b.compound = std::make_unique<btCompoundShape>();
  // The mass of 1 is provisional until ApplyMotionType sets the real one. There is no motion
  // state, so poses are read from and written to the body itself.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(), btVector3(0, 0, 0));
  info.m_friction = kFriction;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  b.rb = std::make_unique<btRigidBody>(info);
  // The index leads from a Bullet object back to its slot; the second one tells bodies from
  // triggers and static colliders.
  b.rb->setUserIndex(static_cast<int>(index));
  b.rb->setUserIndex2(kBodyObject);
  // Gravity is ours to hand out per body (useGravity), not the world's.
  b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  SetMass(b, desc.mass);
  SetDrag(b, desc.drag, false);
  SetDrag(b, desc.angularDrag, true);
  Pose pose = desc.pose;
  if (!FiniteOrLogged(b, pose.position, "position", "using the origin")) pose.position = glm::vec3(0.0f);
  // Without colliders the centre of mass is the body's origin, so the pose needs no comFrame here.
  b.rb->setWorldTransform(ToBt(pose));
  b.rb->setInterpolationWorldTransform(ToBt(pose));
  ApplyMotionType(b);
  SetBodyInWorld(b, true);
  // Both setters multiply by the constraint factors that ApplyMotionType has just set, so a
  // starting velocity along a frozen axis is dropped.
  SetVelocity(b, desc.velocity);
  SetAngularVelocity(b, desc.angularVelocity);
  return id;
}

void BulletWorld::DestroyBody(BodyId id) {
  BodySlot* b = Body(id);
  if (!b) return;
  // A joint cannot outlive one of its bodies: Bullet's constraint points at it.
  joints_.ForEach([&](JointId, JointSlot& j) {
    if (j.a == id.index || j.b == id.index) DestroyJoint(j);
  });
  // Copied because Detach erases from b->colliders. The colliders outlive the body and keep their
  // world poses as free ones.
  std::vector<uint32_t> attached = b->colliders;
  for (uint32_t ci : attached) Detach(colliders_.At(ci));
  // The world holds a plain pointer to the body, and the body one to its shape, hence the order:
  // leave the world, free the body, free the compound.
  SetBodyInWorld(*b, false);
  b->rb.reset();
  b->compound.reset();
  bodies_.Remove(id);
}

// Bullet's transform sits at the centre of mass, and this takes it back to the body's own origin.
// With the centre at (0, 1, 0) in an unrotated body at (5, 0, 0), Bullet holds (5, 1, 0) and this
// returns (5, 0, 0).
btTransform BulletWorld::BodyFrame(const BodySlot& b) {
  return b.rb->getWorldTransform() * b.comFrameInverse;
}

void BulletWorld::SetBodyPose(BodySlot& b, const Pose& pose) {
  if (!FiniteOrLogged(b, pose.position, "position", "pose not changed")) return;
  btTransform t = ToBt(pose) * b.comFrame;
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);  // a teleport: a kinematic body gets no velocity
  // Refreshes the broadphase box now, so queries made before the next step find the body at its
  // new place.
  if (b.inWorld) dynamics_.updateSingleAabb(b.rb.get());
  if (!b.kinematic) b.rb->activate(true);
  SyncTriggers(b);
}

void BulletWorld::SetMass(BodySlot& b, float mass) {
  // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Error(fmt::format("physics: {}: mass {} is not a positive number; keeping {}", Describe(b),
                           mass, b.mass));
    return;
  }
  b.mass = mass;
  // A kinematic body has mass 0 in Bullet; the stored mass takes effect when it turns dynamic.
  if (!b.kinematic) ApplyMotionType(b);
}

void BulletWorld::SetKinematic(BodySlot& b, bool kinematic) {
  if (b.kinematic == kinematic) return;
  b.kinematic = kinematic;
  // Bullet keeps kinematic and dynamic bodies in different lists: re-add it now.
  Rebuild(b);
}

void BulletWorld::SetBodyEnabled(BodySlot& b, bool enabled) {
  if (b.enabled == enabled) return;
  b.enabled = enabled;
  // A pending move from before the switch must not be applied after it.
  b.pendingPosition.reset();
  b.pendingRotation.reset();
  // Rebuild reads b.enabled, already true here, and puts the body in the world. A dirty body being
  // disabled stays dirty until it is enabled again.
  if (b.dirty && enabled) {
    Rebuild(b);  // adds it back
  } else {
    SetBodyInWorld(b, enabled);
    if (enabled && !b.kinematic) b.rb->activate(true);
  }
  // Attached triggers are separate world objects and must follow the body's enabled state.
  for (uint32_t ci : b.colliders) UpdateMembership(colliders_.At(ci));
}

void BulletWorld::SetUseGravity(BodySlot& b, bool use) {
  b.useGravity = use;
  if (!b.kinematic) {
    b.rb->setGravity(use ? ToBt(gravity_) : btVector3(0, 0, 0));
    // A sleeping body would otherwise keep hanging or resting as before.
    b.rb->activate(true);
  }
}

// Only stores the value; nothing is passed to Bullet here.
void BulletWorld::SetDrag(BodySlot& b, float drag, bool angular) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    Log::Error(fmt::format("physics: {}: {} {} is not a number of zero or more; keeping {}", Describe(b),
                           angular ? "angular drag" : "drag", drag, angular ? b.angularDrag : b.drag));
    return;
  }
  (angular ? b.angularDrag : b.drag) = drag;
}

void BulletWorld::SetConstraints(BodySlot& b, Constraints constraints) {
  b.constraints = constraints;
  ApplyFactors(b);
  if (!b.kinematic) {
    // The factors limit later forces and impulses but not the velocity the body already has, so
    // its frozen components are removed here.
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() * b.rb->getLinearFactor());
    b.rb->setAngularVelocity(b.rb->getAngularVelocity() * b.rb->getAngularFactor());
  }
}

void BulletWorld::SetVelocity(BodySlot& b, glm::vec3 v) {
  if (b.kinematic) return;  // a kinematic body's velocity comes from its moves
  if (!FiniteOrLogged(b, v, "velocity", "not changed")) return;
  b.rb->setLinearVelocity(ToBt(v) * b.rb->getLinearFactor());
  // Setting zero does not wake a sleeping body.
  if (v != glm::vec3(0.0f)) b.rb->activate(true);
}

void BulletWorld::SetAngularVelocity(BodySlot& b, glm::vec3 w) {
  if (b.kinematic) return;
  if (!FiniteOrLogged(b, w, "angular velocity", "not changed")) return;
  b.rb->setAngularVelocity(ToBt(w) * b.rb->getAngularFactor());
  if (w != glm::vec3(0.0f)) b.rb->activate(true);
}

glm::vec3 BulletWorld::CenterOfMass(BodySlot& b) {
  Flush();
  return ToGlm(b.rb->getCenterOfMassPosition());
}

void BulletWorld::AddForce(BodySlot& b, glm::vec3 f, ForceMode mode) {
  if (b.kinematic) return;
  if (!FiniteOrLogged(b, f, "force", "ignored")) return;
  btRigidBody& rb = *b.rb;
  btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(v); break;
    // Multiplying by the mass cancels the later division: 2 m/s² on 3 kg is applied as 6 N.
    case ForceMode::Acceleration: rb.applyCentralForce(v * b.mass); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(v); break;
    case ForceMode::VelocityChange:
      // Sets the velocity directly, so the mass plays no part and the constraint factor has to be
      // applied by hand.
      rb.setLinearVelocity(rb.getLinearVelocity() + v * rb.getLinearFactor());
      break;
    default:
      Log::Error(fmt::format("physics: {}: unknown force mode {}; ignored", Describe(b),
                             static_cast<int>(mode)));
      return;
  }
  rb.activate(true);
}

// The strength falls linearly from full at the centre to nothing at the radius: force 100 with
// radius 4 at distance 1 gives 75. A radius of zero or less means no limit and no falloff.
void BulletWorld::AddExplosionForce(BodySlot& b, float force, glm::vec3 at, float radius, float upwards,
                                    ForceMode mode) {
  if (b.kinematic) return;
  glm::vec3 com = CenterOfMass(b);
  float distance = glm::length(com - at);
  float falloff = 1.0f;
  if (radius > 0.0f) {
    if (distance >= radius) return;
    falloff = 1.0f - distance / radius;
  }
  // Lowering the source by `upwards` tilts only the push direction; the distance above uses the
  // real point.
  glm::vec3 away = com - (at - glm::vec3(0.0f, upwards, 0.0f));
  float len = glm::length(away);
  // A body exactly at the source is pushed straight up, which avoids dividing by zero.
  glm::vec3 dir = len > 1e-6f ? away / len : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(b, dir * (force * falloff), mode);
}

void BulletWorld::ApplyFactors(BodySlot& b) {
  b.rb->setLinearFactor(FactorFor(b.constraints, Constraints::FreezePositionX, Constraints::FreezePositionY,
                                  Constraints::FreezePositionZ));
  b.rb->setAngularFactor(FactorFor(b.constraints, Constraints::FreezeRotationX,
                                   Constraints::FreezeRotationY, Constraints::FreezeRotationZ));
}

void BulletWorld::ApplyMotionType(BodySlot& b) {
  btRigidBody& rb = *b.rb;
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) {
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; keep it marked kinematic only.
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // they must start equal.
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // unitInertia is for 1 kg and inertia grows in proportion to mass, so a new mass needs no
    // rebuild.
    rb.setMassProps(b.mass, b.unitInertia * b.mass);
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    // Must follow setMassProps, because Bullet turns this acceleration into a force using the
    // current mass.
    rb.setGravity(b.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    // Lets a formerly kinematic body sleep again; setActivationState would not leave
    // DISABLE_DEACTIVATION, so the state is forced.
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
  }
  ApplyFactors(b);
}

// Recomputes shape, centre of mass and inertia from the enabled solid colliders, keeping the
// body's pose and motion. The frame, old centre and velocities are read first because the steps
// below overwrite what they depend on.
void BulletWorld::Rebuild(BodySlot& b) {
  b.dirty = false;
  btRigidBody& rb = *b.rb;
  btTransform frame = BodyFrame(b);
  btVector3 oldCom = rb.getCenterOfMassPosition();
  btVector3 v = rb.getLinearVelocity(), w = rb.getAngularVelocity();
  SetBodyInWorld(b, false);

  struct Part {
    btConvexInternalShape* shape;
    btTransform local;  // in the body's frame
    float volume;
  };
  std::vector<Part> parts;
  b.layers = 0;
  for (uint32_t ci : b.colliders) {
    const ColliderSlot& c = colliders_.At(ci);
    // Triggers stay separate objects and add no shape or mass.
    if (!c.enabled || c.trigger) continue;
    // The small floor keeps the volume sum, a divisor below, above zero.
    parts.push_back({c.btShape.get(), c.offset * Translation(c.center), std::max(c.volume, 1e-12f)});
    b.layers |= 1u << c.layer;
  }

  btVector3 inertia(0, 0, 0);
  if (parts.size() == 1) {
    // A single collider needs no compound: its shape is the body's, its centre the
    // centre of mass, and its axes the principal ones.
    rb.setCollisionShape(parts[0].shape);
    // Freed only after the body has been given another shape to point at.
    b.compound.reset();
    b.comFrame = parts[0].local;
    parts[0].shape->calculateLocalInertia(1.0f, inertia);
  } else {
    float totalVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (const Part& p : parts) {
      totalVolume += p.volume;
      weighted += p.local.getOrigin() * p.volume;
    }
    // Volumes act as weights, as if the density were uniform: volume 1 at x = 0 and volume 3 at x
    // = 4 put the centre at x = 3. Without parts the inertia stays zero, which Bullet treats as
    // unable to turn.
    btVector3 com = parts.empty() ? btVector3(0, 0, 0) : weighted / totalVolume;
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (const Part& p : parts) {
      // Bullet takes the compound's origin as the centre of mass, so each part is shifted by -com.
      btTransform child = Translation(-com) * p.local;
      compound->addChildShape(child, p.shape);
      // Each part's share of a unit mass, moved to the centre of mass (parallel axes).
      float m = p.volume / totalVolume;
      btVector3 own;
      p.shape->calculateLocalInertia(m, own);
      const btMatrix3x3& r = child.getBasis();
      const btVector3& d = child.getOrigin();
      for (int axis = 0; axis < 3; ++axis) {
        float rotated = 0.0f;
        // Takes only the diagonal of the rotated inertia tensor. The offset then adds m * (d² -
        // d[axis]²): for m = 0.5 and d = (2, 0, 0) that is 0 about x and 2 about y and z.
        for (int k = 0; k < 3; ++k) rotated += r[axis][k] * r[axis][k] * own[k];
        inertia[axis] += rotated + m * (d.length2() - d[axis] * d[axis]);
      }
    }
    rb.setCollisionShape(compound.get());
    b.compound = std::move(compound);
    b.comFrame = Translation(com);
  }
  b.comFrameInverse = b.comFrame.inverse();
  b.unitInertia = inertia;
  ApplyMotionType(b);

  // The body's frame stays where it was; only Bullet's centre-of-mass transform moves within it.
  btTransform t = frame * b.comFrame;
  rb.setWorldTransform(t);
  rb.setInterpolationWorldTransform(t);
  if (!b.kinematic) {
    // The centre may have moved within a turning body, so it takes the velocity of that point, v +
    // w × r.
    rb.setLinearVelocity((v + w.cross(rb.getCenterOfMassPosition() - oldCom)) * rb.getLinearFactor());
    rb.setAngularVelocity(w * rb.getAngularFactor());
  }
  // Fast bodies sweep a sphere between steps so they do not pass through thin walls.
  if (!parts.empty()) {
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 size = hi - lo;
    // Half the smallest extent: a box 1 × 2 × 0.2 gives 0.1, so sweeping starts when a step moves
    // it more than 0.1, with a sphere of radius 0.08.
    float thinnest = 0.5f * size[size.minAxis()];
    rb.setCcdMotionThreshold(thinnest);
    rb.setCcdSweptSphereRadius(0.8f * thinnest);
  } else {
    // A zero threshold turns the sweep off.
    rb.setCcdMotionThreshold(0.0f);
  }
  SetBodyInWorld(b, b.enabled);
  if (!b.kinematic) rb.activate(true);
  SyncTriggers(b);
}

}  // namespace engine::physics::bullet
