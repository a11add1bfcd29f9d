#pragma once
// Game code's view of the physics of the current run: raycasts, gravity and the layer
// collision matrix. Without physics installed (InstallPhysics) each call logs an error
// once per run and answers "nothing".
#include <limits>
#include <optional>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// What a ray met. The pointers are valid within the current call.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, facing the ray's origin
  float distance = 0.0f;   // from the origin along the ray
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // nullptr for a static collider
  Transform* transform = nullptr;  // the body's transform, else the collider's
};

/// Whether a query hits triggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;

  /// The nearest enabled collider on a layer in layerMask along the ray, within
  /// maxDistance. Poses are the world's as of the last fixed step (SyncTransforms
  /// brings in later moves).
  static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           int layerMask = DefaultRaycastLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// = (0, -9.81, 0) unless the settings say otherwise.
  static glm::vec3 gravity();
  static void SetGravity(glm::vec3 gravity);
  /// Whether queries hit triggers when told UseGlobal; = true.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  /// Layers a and b (0..31) stop (ignore) or start colliding with each other.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  /// Pushes transforms moved by game code into the world now instead of at the next step.
  static void SyncTransforms();
};

}  // namespace engine
