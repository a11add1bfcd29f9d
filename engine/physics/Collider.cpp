/*
 * Connects a collider component to the physics world: enabling hands it to the current
 * PhysicsModule, while disabling, destroying and the destructor take it out. The module sets
 * module_ while the collider is in its world. Without it the setters only store their value, which
 * PhysicsModule::Add reads on entry. bounds() uses the transform and Shape() alone, so it also
 * answers for a collider outside the world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/object/Transform.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Base<Component>();
  t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
}

Collider::~Collider() {
  if (module_) module_->Remove(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  if (module_) module_->World().SetTrigger(id_, isTrigger);
}

void Collider::ShapeChanged() {
  if (module_) module_->ShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return module_ ? module_->AttachedBody(*this) : nullptr; }

void Collider::OnEnable() {
  if (PhysicsModule* m = PhysicsModule::Current()) m->Add(*this);
}

void Collider::OnDisable() {
  if (module_) module_->Remove(*this);
}

void Collider::OnDestroy() {
  if (module_) module_->Remove(*this);
}

Bounds Collider::bounds() const {
  const Transform& t = transform();
  const glm::vec3 scale = t.lossyScale();
  const glm::vec3 absScale = glm::abs(scale);
  const glm::mat3 rot = glm::mat3_cast(t.rotation());
  glm::vec3 center{0.0f};
  glm::vec3 half{0.0f};  // in the collider's frame
  std::visit(
      [&](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        center = s.center;
        if constexpr (std::is_same_v<S, physics::BoxShape>) {
          half = glm::abs(s.size * scale) * 0.5f;
        } else if constexpr (std::is_same_v<S, physics::SphereShape>) {
          half = glm::vec3(std::abs(s.radius) * std::max({absScale.x, absScale.y, absScale.z}));
        } else {
          const int axis = std::clamp(s.direction, 0, 2);
          const float r = std::abs(s.radius) * std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
          half = glm::vec3(r);
          // Half the height already includes a cap, and the radius is the lower limit: at scale 1,
          // radius 0.5 and height 2 give 1.0, while height 0.6 gives 0.5, a sphere.
          half[axis] = std::max(r, std::abs(s.height) * absScale[axis] * 0.5f);
        }
      },
      Shape());
  // The box around the turned box: each world axis gathers every local extent.
  glm::vec3 extent{0.0f};
  // rot[j] is local axis j in world space. Half extents (1, 2, 3) turned 90 degrees about z become
  // (2, 1, 3).
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) extent[i] += std::abs(rot[j][i]) * half[j];
  return {t.TransformPoint(center), extent * 2.0f};
}

}  // namespace engine
