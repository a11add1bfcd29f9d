#pragma once
#include <glm/vec3.hpp>

#include "engine/object/GameObject.h"
#include "utilities/Explosion.h"

namespace Vantor::Casual::SDK {

class ExplosionHelper {
 public:
  /// Optionally sets the body's mass (a mass that is not positive is logged and the body
  /// keeps its own), makes it dynamic, wakes it and pushes it away from explosionPosition.
  static void ApplyExplosion(engine::Rigidbody* body, glm::vec3 explosionPosition, const Explosion& explosion);
  /// Every body in currentItem and its children, pushed away from the item's position.
  static void ExplosionManyPiecesItem(engine::GameObject* currentItem, const Explosion& explosion);
};

}  // namespace Vantor::Casual::SDK
