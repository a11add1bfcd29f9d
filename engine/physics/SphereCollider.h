#pragma once
// A sphere collider. A non-uniform scale uses its largest axis for the radius.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  static void Describe(TypeBuilder<SphereCollider>& t);

  /// = (0, 0, 0), in the object's frame.
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);
  /// = 0.5, before the scale.
  float radius() const { return radius_; }
  void SetRadius(float radius);

  physics::ColliderShape Shape() const override { return physics::SphereShape{center_, radius_}; }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
