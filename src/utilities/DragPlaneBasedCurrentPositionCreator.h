#pragma once
#include "utilities/IDragPlaneCreator.h"

namespace Vantor::Casual::SDK {

/// A plane with normal _vectorUp through (x, 0, z) of the object + _vectorUp × _addY: with
/// an upward vector, a level plane at height _addY whatever the object's height.
class DragPlaneBasedCurrentPositionCreator final : public IDragPlaneCreator {
 public:
  DragPlaneBasedCurrentPositionCreator(glm::vec3 vectorUp, float addY) : _vectorUp(vectorUp), _addY(addY) {}
  engine::Plane CreateDragPlane(const engine::RaycastHit&, const engine::Ray&, glm::vec3 position) override {
    return engine::Plane(_vectorUp, glm::vec3(position.x, 0.f, position.z) + _vectorUp * _addY);
  }

 private:
  glm::vec3 _vectorUp;
  float _addY;
};

}  // namespace Vantor::Casual::SDK
