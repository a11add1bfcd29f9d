/*
 * Keeps a body's settings in fields and mirrors them into the physics world while the body is in
 * one. The module_ pointer decides the path: when it is set, settings go to both the field and the
 * world, and velocities and poses are read from the world; when it is null, fields and the
 * transform stand in. Enabling asks the current module to add the body; disabling, destroying or
 * destructing removes it. Moves and forces have no field to wait in, so they pass through Refuse
 * first. A codec converts constraint flags to and from JSON.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

namespace {

// Read looks names up here and Write searches the same table in order, so that order is also the
// order of a written list. The combined entries let a full set be written as one name.
constexpr std::pair<const char*, physics::Constraints> kConstraintNames[] = {
    {"None", physics::Constraints::None},
    {"FreezePositionX", physics::Constraints::FreezePositionX},
    {"FreezePositionY", physics::Constraints::FreezePositionY},
    {"FreezePositionZ", physics::Constraints::FreezePositionZ},
    {"FreezePosition", physics::Constraints::FreezePosition},
    {"FreezeRotationX", physics::Constraints::FreezeRotationX},
    {"FreezeRotationY", physics::Constraints::FreezeRotationY},
    {"FreezeRotationZ", physics::Constraints::FreezeRotationZ},
    {"FreezeRotation", physics::Constraints::FreezeRotation},
    {"FreezeAll", physics::Constraints::FreezeAll},
};

// Numbers read from data are checked against this mask, so a new flag must also be part of
// FreezeAll or its number is refused.
constexpr uint32_t kKnownConstraintBits = static_cast<uint32_t>(physics::Constraints::FreezeAll);

}  // namespace

// The flags are gathered in a local and v is assigned only at the end, so any error leaves the old
// constraints untouched, even when earlier names in a list were good.
void FieldCodec<physics::Constraints>::Read(physics::Constraints& v, const json& j, ReadContext& ctx) {
  auto byName = [&](const json& n, uint32_t& bits) {
    if (n.is_string())
      for (auto& [name, value] : kConstraintNames)
        if (n.get<std::string>() == name) {
          bits |= static_cast<uint32_t>(value);
          return true;
        }
    ctx.Error("unknown RigidbodyConstraints value " + n.dump());
    return false;
  };
  uint32_t bits = 0;
  if (j.is_number_integer()) {
    int64_t n = j.get<int64_t>();
    // The test runs in 64 bits, before the value is narrowed: 4294967296 would become 0 as a
    // uint32_t and pass for None, but here its high bit is outside the mask.
    if (n < 0 || (static_cast<uint64_t>(n) & ~uint64_t{kKnownConstraintBits}) != 0) {
      ctx.Error(fmt::format("{} is not a RigidbodyConstraints combination", n));
      return;
    }
    bits = static_cast<uint32_t>(n);
  } else if (j.is_string()) {
    if (!byName(j, bits)) return;
  } else if (j.is_array()) {
    // Names are combined with OR, so duplicates do no harm and an empty list gives no flags at
    // all.
    for (const json& n : j)
      if (!byName(n, bits)) return;
  } else {
    ctx.Error("expected RigidbodyConstraints names or a number, got " + j.dump());
    return;
  }
  v = static_cast<physics::Constraints>(bits);
}

// An exact match is written as a single name; any other mix becomes a list of single-axis names,
// which Read can combine again.
json FieldCodec<physics::Constraints>::Write(const physics::Constraints& v, WriteContext&) {
  for (auto& [name, value] : kConstraintNames)
    if (value == v) return name;
  json names = json::array();
  for (auto& [name, value] : kConstraintNames) {
    const auto bits = static_cast<uint32_t>(value);
    // Keeps single-bit entries only: 4 & 3 is 0, so 4 passes, while 6 & 5 is 4, so a combined
    // value such as 6 is left out. None has no bits and needs its own test, as 0 passes the first
    // one.
    if ((bits & (bits - 1)) == 0 && bits != 0 && physics::HasAll(v, value)) names.push_back(name);
  }
  return names;
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  RegisterEnum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                        {"Impulse", ForceMode::Impulse},
                                        {"VelocityChange", ForceMode::VelocityChange},
                                        {"Acceleration", ForceMode::Acceleration}});
  RegisterEnum<RigidbodyInterpolation>("RigidbodyInterpolation", {{"None", RigidbodyInterpolation::None},
                                                                  {"Interpolate", RigidbodyInterpolation::Interpolate},
                                                                  {"Extrapolate", RigidbodyInterpolation::Extrapolate}});
  t.Base<Component>();
  // Registering the checked setters means a value arriving through a property meets the same
  // limits as one set from code.
  t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
  t.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
  t.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
  t.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
  t.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
  t.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
  t.Property("interpolation", &Rigidbody::interpolation, &Rigidbody::SetInterpolation);
  t.Method("MovePosition", &Rigidbody::MovePosition);
  t.Method("MoveRotation", &Rigidbody::MoveRotation);
  t.Method("AddForce", &Rigidbody::AddForce);
  t.Method("AddExplosionForce", &Rigidbody::AddExplosionForce);
  t.Method("WakeUp", &Rigidbody::WakeUp);
  t.Method("Sleep", &Rigidbody::Sleep);
  t.Method("IsSleeping", &Rigidbody::IsSleeping);
}

// The module must not be left holding a body that is gone. The null test makes this a no-op when
// the body is already out of the world.
Rigidbody::~Rigidbody() {
  if (module_) module_->Remove(*this);
}

void Rigidbody::OnEnable() {
  // With no module installed the body simply stays out of the world, and its setters go on filling
  // the fields.
  if (PhysicsModule* m = PhysicsModule::Current()) m->Add(*this);
}

void Rigidbody::OnDisable() {
  if (module_) module_->Remove(*this);
}

void Rigidbody::OnDestroy() {
  if (module_) module_->Remove(*this);
}

// Returns true when the caller must give up. The error is logged for the first refused call only;
// later ones, even of another method, are dropped silently.
bool Rigidbody::Refuse(const char* what) {
  if (module_) return false;
  if (!refused_) {
    refused_ = true;
    Log::Error(fmt::format("Rigidbody.{} on {}: the body is not in a physics world ({})", what,
                           gameObject().transform().HierarchyPath(),
                           PhysicsModule::Current() ? "its object is inactive" : "physics is not installed"));
  }
  return true;
}

// ---- settings ----

void Rigidbody::SetMass(float mass) {
  // Written as a negated comparison so that NaN, which fails every ordering test, is rejected too;
  // isfinite then catches infinity.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Error(fmt::format("Rigidbody.mass on {}: {} is not a positive mass; keeping {}", GetName(), mass, mass_));
    return;
  }
  mass_ = mass;
  if (module_) module_->World().SetMass(id_, mass);
}

void Rigidbody::SetDrag(float drag) {
  // Zero is allowed here, unlike for mass, and NaN fails the comparison as it does there.
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    Log::Error(fmt::format("Rigidbody.drag on {}: {} is not a drag (0 or more); keeping {}", GetName(), drag, drag_));
    return;
  }
  drag_ = drag;
  if (module_) module_->World().SetDrag(id_, drag);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  if (!(angularDrag >= 0.0f) || !std::isfinite(angularDrag)) {
    Log::Error(fmt::format("Rigidbody.angularDrag on {}: {} is not a drag (0 or more); keeping {}", GetName(),
                           angularDrag, angularDrag_));
    return;
  }
  angularDrag_ = angularDrag;
  if (module_) module_->World().SetAngularDrag(id_, angularDrag);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (module_) module_->World().SetUseGravity(id_, useGravity);
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  isKinematic_ = isKinematic;
  if (module_) module_->World().SetKinematic(id_, isKinematic);
}

void Rigidbody::SetCollisionGroup(uint32_t group) {
  collisionGroup_ = group;
  if (module_) module_->World().SetBodyCollisionGroup(id_, group);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (module_) module_->World().SetConstraints(id_, constraints);
}

// ---- state ----

glm::vec3 Rigidbody::velocity() const { return module_ ? module_->World().GetVelocity(id_) : velocity_; }

// The field is written even in the world, where velocity() does not read it; out of the world it
// is the only copy.
void Rigidbody::SetVelocity(glm::vec3 velocity) {
  velocity_ = velocity;
  if (module_) module_->World().SetVelocity(id_, velocity);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return module_ ? module_->World().GetAngularVelocity(id_) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 angularVelocity) {
  angularVelocity_ = angularVelocity;
  if (module_) module_->World().SetAngularVelocity(id_, angularVelocity);
}

glm::vec3 Rigidbody::position() const {
  return module_ ? module_->World().GetBodyPose(id_).position : transform().position();
}

glm::quat Rigidbody::rotation() const {
  return module_ ? module_->World().GetBodyPose(id_).rotation : transform().rotation();
}

void Rigidbody::SetPosition(glm::vec3 position) {
  transform().SetPosition(position);
  if (!module_) return;
  // SetBodyPose takes a whole pose, so the current one is read first to keep the rotation. The
  // module is told last, once transform and body both hold the new position.
  physics::Pose p = module_->World().GetBodyPose(id_);
  p.position = position;
  module_->World().SetBodyPose(id_, p);
  module_->BodyTeleported(*this);
}

void Rigidbody::SetRotation(glm::quat rotation) {
  transform().SetRotation(rotation);
  if (!module_) return;
  // Mirrors SetPosition: here the position is the half that is kept.
  physics::Pose p = module_->World().GetBodyPose(id_);
  p.rotation = rotation;
  module_->World().SetBodyPose(id_, p);
  module_->BodyTeleported(*this);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  // Out of the world the colliders' offsets are not considered; the answer is the transform's
  // origin.
  return module_ ? module_->World().GetCenterOfMass(id_) : transform().position();
}

// ---- moves and forces ----

void Rigidbody::MovePosition(glm::vec3 position) {
  // Out of the world the move is lost, not kept for the next entry as a setting would be.
  if (!Refuse("MovePosition")) module_->World().MovePosition(id_, position);
}

void Rigidbody::MoveRotation(glm::quat rotation) {
  if (!Refuse("MoveRotation")) module_->World().MoveRotation(id_, rotation);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (!Refuse("AddForce")) module_->World().AddForce(id_, force, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!Refuse("AddExplosionForce"))
    module_->World().AddExplosionForce(id_, explosionForce, explosionPosition, explosionRadius, upwardsModifier,
                                       mode);
}

void Rigidbody::WakeUp() {
  if (!Refuse("WakeUp")) module_->World().WakeUp(id_);
}

// Does not force the sleeping state, so IsSleeping can still be false right afterwards. When
// refused it returns before touching the fields, and a velocity kept for the next entry survives.
void Rigidbody::Sleep() {
  if (Refuse("Sleep")) return;
  velocity_ = glm::vec3(0.0f);
  angularVelocity_ = glm::vec3(0.0f);
  module_->World().SetVelocity(id_, velocity_);
  module_->World().SetAngularVelocity(id_, angularVelocity_);
}

// A plain query, so out of the world it answers false without logging.
bool Rigidbody::IsSleeping() const { return module_ && module_->World().IsSleeping(id_); }

}  // namespace engine
