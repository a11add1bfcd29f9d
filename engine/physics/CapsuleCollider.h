#pragma once
// A capsule collider along one axis of the object's frame; its height includes both
// caps (a height under twice the radius makes a sphere).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  static void Describe(TypeBuilder<CapsuleCollider>& t);

  /// = (0, 0, 0), in the object's frame.
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);
  /// = 0.5, before the scale.
  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// = 2, before the scale.
  float height() const { return height_; }
  void SetHeight(float height);
  /// = 1: the long axis, 0 = x, 1 = y, 2 = z.
  int direction() const { return direction_; }
  void SetDirection(int direction);

  physics::ColliderShape Shape() const override {
    return physics::CapsuleShape{center_, radius_, height_, direction_};
  }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
