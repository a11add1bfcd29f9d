// Colliders: their shapes, poses, flags and layers, and how they join bodies.
#include "engine/physics/BulletWorld.h"

#include <fmt/format.h>

namespace engine::physics::bullet {

// Unnamed slots are told apart in messages by their index.
std::string BulletWorld::Describe(const ColliderSlot& c) const {
  return c.name.empty() ? fmt::format("collider #{}", IndexOf(c)) : fmt::format("collider '{}'", c.name);
}

std::string BulletWorld::Describe(const BodySlot& b) const {
  return b.name.empty() ? fmt::format("body #{}", IndexOf(b)) : fmt::format("body '{}'", b.name);
}

ColliderId BulletWorld::CreateCollider(const ColliderDesc& desc) {
  const ColliderId id = colliders_.Insert(ColliderSlot{});
  const uint32_t index = id.index;
  ColliderSlot& c = colliders_.At(index);
  // The name comes first so that the error messages below can use it.
  c.name = desc.name;
  c.userData = desc.userData;
  c.shape = desc.shape;
  c.scale = desc.scale;
  c.pose = desc.pose;
  c.trigger = desc.isTrigger;
  c.enabled = desc.enabled;
  c.layer = 0;
  if (!ValidLayer(desc.layer)) {
    Log::Error(fmt::format("physics: {}: layer {} is outside 0..31; using 0", Describe(c), desc.layer));
  } else {
    c.layer = desc.layer;
  }
  if (!FiniteOrLogged(c, c.pose.position, "position", "using the origin"))
    c.pose.position = glm::vec3(0.0f);
  c.object = std::make_unique<btCollisionObject>();
  c.object->setUserIndex(static_cast<int>(index));
  c.object->setFriction(kFriction);
  // Starts asleep, so by itself it does not keep contacts with sleeping bodies active.
  c.object->setActivationState(ISLAND_SLEEPING);
  // The shape comes first because PlaceObject needs the centre it computes. Joining the world
  // comes last, once shape, flags and pose are set.
  RebuildShape(c);
  UpdateObjectFlags(c);
  PlaceObject(c);
  UpdateMembership(c);
  return id;
}

void BulletWorld::DestroyCollider(ColliderId id) {
  ColliderSlot* c = Collider(id);
  if (!c) return;
  // Used instead of Detach, which would put the collider back into the world as a free one.
  if (c->body != kNone) RemoveFromBody(*c);
  SetObjectInWorld(*c, false);
  // The body it left can still point at this shape until it is rebuilt, so ownership passes to
  // Retire.
  Retire(std::move(c->btShape));
  colliders_.Remove(id);
}

void BulletWorld::SetShape(ColliderSlot& c, const ColliderShape& shape) {
  c.shape = shape;
  RebuildShape(c);
}

void BulletWorld::SetScale(ColliderSlot& c, glm::vec3 scale) {
  c.scale = scale;
  RebuildShape(c);
}

// While attached, the pose follows from the body's frame and the fixed offset, and c.pose is out
// of date.
Pose BulletWorld::ColliderPose(const ColliderSlot& c) const {
  if (c.body == kNone) return c.pose;
  return ToPose(BodyFrame(bodies_.At(c.body)) * c.offset);
}

void BulletWorld::SetColliderPose(ColliderSlot& c, const Pose& pose) {
  if (!FiniteOrLogged(c, pose.position, "position", "pose not changed")) return;
  if (c.body != kNone) {
    BodySlot& b = bodies_.At(c.body);
    btTransform offset = BodyFrame(b).inverse() * ToBt(pose);
    // Setting the same relative pose again must not cost a rebuild of the body.
    if (SameTransform(offset, c.offset)) return;
    c.offset = offset;
    // A trigger is no part of the body's shape, so moving its own object is enough.
    if (c.trigger) {
      PlaceObject(c);
    } else {
      MarkDirty(b);
    }
    return;
  }
  c.pose = pose;
  PlaceObject(c);
}

void BulletWorld::SetTrigger(ColliderSlot& c, bool trigger) {
  if (c.trigger == trigger) return;
  SetObjectInWorld(c, false);  // re-added below so Bullet re-files its pairs
  c.trigger = trigger;
  UpdateObjectFlags(c);
  // Needed in both directions: the collider either leaves the body's solid parts or joins them.
  if (c.body != kNone) MarkDirty(bodies_.At(c.body));
  PlaceObject(c);
  UpdateMembership(c);
}

void BulletWorld::SetEnabled(ColliderSlot& c, bool enabled) {
  if (c.enabled == enabled) return;
  c.enabled = enabled;
  if (c.body != kNone && !c.trigger) MarkDirty(bodies_.At(c.body));
  // Placed before it joins the world, so that it enters at its current pose.
  if (enabled) PlaceObject(c);
  UpdateMembership(c);
}

void BulletWorld::SetLayer(ColliderSlot& c, int layer) {
  if (!ValidLayer(layer)) {
    Log::Error(fmt::format("physics: {}: layer {} is outside 0..31; layer not changed", Describe(c), layer));
    return;
  }
  if (c.layer == layer) return;
  c.layer = layer;
  // Rebuild collects the layers of the solid parts into the body's mask, which is now out of date.
  if (c.body != kNone && !c.trigger) MarkDirty(bodies_.At(c.body));
  if (c.objectInWorld) {  // re-file its pairs under the new layer
    SetObjectInWorld(c, false);
    UpdateMembership(c);
  }
}

// Keeps the collider where it is in the world and expresses that pose in the body's frame: with an
// unrotated body at (5, 0, 0), a collider at (7, 0, 0) gets the offset (2, 0, 0).
void BulletWorld::Attach(ColliderSlot& c, BodySlot& b) {
  uint32_t bodyIndex = IndexOf(b);
  if (c.body == bodyIndex) return;
  Pose world = ColliderPose(c);
  if (c.body != kNone) RemoveFromBody(c);
  c.offset = BodyFrame(b).inverse() * ToBt(world);
  c.body = bodyIndex;
  b.colliders.push_back(IndexOf(c));
  MarkDirty(b);
  PlaceObject(c);
  // A solid collider's own object leaves the world here, since it now collides through its body;
  // an enabled trigger stays while the body is enabled.
  UpdateMembership(c);
}

void BulletWorld::Detach(ColliderSlot& c) {
  if (c.body == kNone) return;
  RemoveFromBody(c);
  PlaceObject(c);
  UpdateMembership(c);
}

BodyId BulletWorld::BodyOf(const ColliderSlot& c) const {
  return c.body == kNone ? BodyId{} : IdOf(bodies_.At(c.body));
}

void BulletWorld::RemoveFromBody(ColliderSlot& c) {
  BodySlot& b = bodies_.At(c.body);
  // Must run while c.body is still set, because ColliderPose reads the body's frame; it makes
  // c.pose valid again. Callers update the object's placement and membership themselves.
  c.pose = ColliderPose(c);
  std::erase(b.colliders, IndexOf(c));
  c.body = kNone;
  c.offset = btTransform::getIdentity();
  MarkDirty(b);
}

void BulletWorld::UpdateObjectFlags(ColliderSlot& c) {
  btCollisionObject& o = *c.object;
  o.setUserIndex2(c.trigger ? kTriggerObject : kStaticObject);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Replaces the whole flag set, so a former trigger loses CF_NO_CONTACT_RESPONSE.
  o.setCollisionFlags(flags);
}

void BulletWorld::PlaceObject(ColliderSlot& c) {
  btTransform frame = c.body == kNone ? ToBt(c.pose) : BodyFrame(bodies_.At(c.body)) * c.offset;
  btTransform t = frame * Translation(c.center);
  btCollisionObject& o = *c.object;
  // Wakes bodies around the old place, which may lose their support, and again below around the
  // new one.
  if (c.objectInWorld && !c.trigger) WakeAround(o);
  o.setWorldTransform(t);
  o.setInterpolationWorldTransform(t);
  if (c.objectInWorld) {
    dynamics_.updateSingleAabb(&o);
    if (!c.trigger) WakeAround(o);
  }
}

// Triggers are not part of the body's shape, so they have to be moved after it by hand.
void BulletWorld::SyncTriggers(BodySlot& b) {
  for (uint32_t ci : b.colliders) {
    ColliderSlot& c = colliders_.At(ci);
    if (c.trigger) PlaceObject(c);
  }
}

void BulletWorld::UpdateMembership(ColliderSlot& c) {
  bool bodyOn = c.body == kNone || bodies_.At(c.body).enabled;
  // An attached solid collider is never in the world as its own object, or it would collide twice,
  // once through its body.
  SetObjectInWorld(c, c.enabled && bodyOn && (c.body == kNone || c.trigger));
}

void BulletWorld::SetObjectInWorld(ColliderSlot& c, bool in) {
  if (c.objectInWorld == in) return;
  btCollisionObject& o = *c.object;
  if (in) {
    // The broadphase filter admits all pairs; the layer plays no part in it.
    dynamics_.addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  } else {
    dynamics_.removeCollisionObject(&o);
  }
  c.objectInWorld = in;
  // Bodies resting on a solid collider must notice it arriving or leaving.
  if (!c.trigger) WakeAround(o);
}

// Turns the shape description and scale into a Bullet shape, a scaled centre and a volume. Bad
// values are corrected in c.shape and c.scale themselves, so a later rebuild does not report them
// again.
void BulletWorld::RebuildShape(ColliderSlot& c) {
  std::string what = Describe(c);
  glm::vec3 scale = c.scale;
  if (!Finite(scale)) {
    Log::Error(fmt::format("physics: {}: scale is not finite; using 1", what));
    scale = c.scale = glm::vec3(1.0f);
  }
  // Sizes use the absolute scale while the centre below keeps the sign: with scale x = -2, a
  // centre at x = 1 moves to -2 and the width doubles.
  glm::vec3 absScale = glm::abs(scale);
  // Raises lengths flattened by a zero size or scale to kMinExtent.
  auto extent = [](float v) { return std::max(v, kMinExtent); };
  auto checkLength = [&](const char* field, float& v, float fallback) {
    if (!std::isfinite(v)) {
      Log::Error(fmt::format("physics: {}: {} is not finite; using {}", what, field, fallback));
      v = fallback;
    } else if (v < 0.0f) {
      Log::Error(fmt::format("physics: {}: {} {} is negative; using {}", what, field, v, -v));
      v = -v;
    }
  };
  auto checkCenter = [&](glm::vec3& center) {
    if (!Finite(center)) {
      Log::Error(fmt::format("physics: {}: centre is not finite; using (0, 0, 0)", what));
      center = glm::vec3(0.0f);
    }
  };

  std::unique_ptr<btConvexInternalShape> shape;
  glm::vec3 center{0.0f};
  float volume = 0.0f;
  if (auto* box = std::get_if<BoxShape>(&c.shape)) {
    checkCenter(box->center);
    checkLength("box size x", box->size.x, 1.0f);
    checkLength("box size y", box->size.y, 1.0f);
    checkLength("box size z", box->size.z, 1.0f);
    btVector3 half(extent(box->size.x * absScale.x * 0.5f), extent(box->size.y * absScale.y * 0.5f),
                   extent(box->size.z * absScale.z * 0.5f));
    auto b = std::make_unique<btBoxShape>(half);
    // Keeps the margin within a fifth of the thinnest half extent: a half extent of 0.05 allows at
    // most 0.01.
    b->setMargin(std::min(kBoxMargin, 0.2f * half[half.minAxis()]));
    shape = std::move(b);
    center = box->center;
    volume = 8.0f * half.x() * half.y() * half.z();
  } else if (auto* sphere = std::get_if<SphereShape>(&c.shape)) {
    checkCenter(sphere->center);
    checkLength("sphere radius", sphere->radius, 0.5f);
    // A sphere cannot be stretched, so the largest axis scale sets its radius.
    float r = extent(sphere->radius * std::max({absScale.x, absScale.y, absScale.z}));
    shape = std::make_unique<btSphereShape>(r);
    center = sphere->center;
    volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
  } else if (auto* capsule = std::get_if<CapsuleShape>(&c.shape)) {
    checkCenter(capsule->center);
    checkLength("capsule radius", capsule->radius, 0.5f);
    checkLength("capsule height", capsule->height, 2.0f);
    if (capsule->direction < 0 || capsule->direction > 2) {
      Log::Error(fmt::format("physics: {}: capsule direction {} is not 0, 1 or 2; using 1 (y)", what,
                             capsule->direction));
      capsule->direction = 1;
    }
    int axis = capsule->direction;
    // The larger scale of the two axes across the capsule sets its radius; for y these are z and
    // x.
    float across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
    float r = extent(capsule->radius * across);
    // The height includes both caps, while Bullet wants only the part between them: height 2 and
    // radius 0.5 leave 1. A height below the diameter leaves 0, which is a sphere.
    float straight = std::max(0.0f, capsule->height * absScale[axis] - 2.0f * r);
    if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, straight);
    else shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    center = capsule->center;
    // A cylinder plus the two caps, which together make one sphere.
    volume = std::numbers::pi_v<float> * r * r * (straight + 4.0f / 3.0f * r);
  }
  shape->setUserPointer(this);
  shape->setUserIndex(static_cast<int>(IndexOf(c)));
  c.center = ToBt(center * scale);
  c.volume = volume;

  bool wasInWorld = c.objectInWorld;
  SetObjectInWorld(c, false);  // Bullet caches per-shape pair algorithms
  c.object->setCollisionShape(shape.get());
  // The object already has the new shape, but an attached body may use the old one until its
  // rebuild.
  Retire(std::move(c.btShape));
  c.btShape = std::move(shape);
  if (c.body != kNone && !c.trigger) MarkDirty(bodies_.At(c.body));
  PlaceObject(c);
  // A collider outside the world is left there; during creation the flags are not set yet, and
  // CreateCollider adds it afterwards.
  if (wasInWorld) UpdateMembership(c);
}

}  // namespace engine::physics::bullet
