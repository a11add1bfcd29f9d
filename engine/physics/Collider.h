#pragma once
// Base of the collider components. A collider is in the physics world while it is
// enabled and its object is active in a live scene: disabling it, deactivating the
// object or destroying either takes it out at once, enabling or activating puts it
// back. It moves with the nearest Rigidbody on its own object or above it (the
// colliders of a body's children that have no body of their own are part of that
// body); without one it is static, and game code may still move it through its
// transform. The object's layer and lossy scale apply.
#include <cstddef>

#include "engine/object/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

class PhysicsModule;
class Rigidbody;

class Collider : public Component {
 public:
  static void Describe(TypeBuilder<Collider>& t);
  ~Collider() override;

  /// = false. A trigger pushes nothing; it reports what enters and leaves it.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);

  /// The body this collider moves with; nullptr when it is static or not in the world.
  /// Valid within the current call.
  Rigidbody* attachedRigidbody() const;
  /// Where the shape is now, from the transform (world space, scale applied).
  Bounds bounds() const;
  /// True while the physics world has it.
  bool IsInWorld() const { return module_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The shape in the collider's own frame, before the scale.
  virtual physics::ColliderShape Shape() const = 0;

 protected:
  /// Subclasses call this when a shape field changes, so the world follows.
  void ShapeChanged();

 private:
  friend class PhysicsModule;
  bool isTrigger_ = false;
  // Kept by the module while the collider is in its world.
  PhysicsModule* module_ = nullptr;
  physics::ColliderId id_;
  size_t entry_ = 0;
};

}  // namespace engine
