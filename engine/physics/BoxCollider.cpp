/*
 * Registers a box's centre and size with setters that store the value before calling ShapeChanged,
 * because Shape() reads the stored fields.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>();
  t.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
  t.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 size) {
  size_ = size;
  ShapeChanged();
}

}  // namespace engine
