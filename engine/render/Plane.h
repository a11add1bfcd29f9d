#pragma once
// A plane: the points p with dot(normal, p) + distance = 0 (normal of unit length).
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Ray.h"

namespace engine {

struct Plane {
  glm::vec3 normal{0.f, 1.f, 0.f};
  float distance = 0.f;

  Plane() = default;
  /// The plane through `point` facing `inNormal` (normalised here).
  Plane(glm::vec3 inNormal, glm::vec3 point) : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, point)) {}

  /// Where the ray meets the plane, as a distance along it; false when it runs parallel
  /// or the plane is behind it.
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < 1e-6f) {
      enter = 0.f;
      return false;
    }
    enter = -(glm::dot(ray.origin, normal) + distance) / along;
    return enter > 0.f;
  }
};

}  // namespace engine
