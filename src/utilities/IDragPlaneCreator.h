#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Physics.h"
#include "engine/render/Plane.h"
#include "engine/render/Ray.h"

namespace Vantor::Casual::SDK {

/// Decides the plane a picked-up object moves on.
class IDragPlaneCreator {
 public:
  virtual ~IDragPlaneCreator() = default;
  /// hit: the pick-up ray's hit; ray: the pick-up ray; position: the object's position.
  virtual engine::Plane CreateDragPlane(const engine::RaycastHit& hit, const engine::Ray& ray, glm::vec3 position) = 0;
};

}  // namespace Vantor::Casual::SDK
