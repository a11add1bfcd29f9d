#pragma once
// A box collider: an axis-aligned box in the object's frame.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  static void Describe(TypeBuilder<BoxCollider>& t);

  /// = (0, 0, 0), in the object's frame.
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);
  /// = (1, 1, 1), full edge lengths before the scale.
  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 size);

  physics::ColliderShape Shape() const override { return physics::BoxShape{center_, size_}; }

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace engine
