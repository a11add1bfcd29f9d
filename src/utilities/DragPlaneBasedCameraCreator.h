#pragma once
#include "utilities/IDragPlaneCreator.h"

namespace Vantor::Casual::SDK {

/// A plane facing the camera through the grabbed point.
class DragPlaneBasedCameraCreator final : public IDragPlaneCreator {
 public:
  engine::Plane CreateDragPlane(const engine::RaycastHit& hit, const engine::Ray& ray, glm::vec3) override {
    return engine::Plane(-ray.direction, hit.point);
  }
};

}  // namespace Vantor::Casual::SDK
