/*
 * Registers a sphere's centre and radius; each setter stores its value before calling
 * ShapeChanged, so Shape() already returns the new sphere by then.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>();
  t.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
  t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

}  // namespace engine
