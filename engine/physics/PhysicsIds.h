#pragma once
// Handles to the physics world's colliders, bodies and joints. A handle is a slot index plus
// the slot's generation when the handle was made; once the collider or body is
// destroyed its slot's generation moves on, so an old handle no longer matches and
// the world ignores it (reads give defaults, writes do nothing).
#include <cstdint>

namespace engine::physics {

/// A collider of a PhysicsWorld. Default-constructed: the null handle.
struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;  // = 0: null; live slots start at 1

  bool IsNull() const { return generation == 0; }
  friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

/// A rigid body of a PhysicsWorld. Default-constructed: the null handle.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;  // = 0: null

  bool IsNull() const { return generation == 0; }
  friend bool operator==(const BodyId&, const BodyId&) = default;
};

/// A joint of a PhysicsWorld. Default-constructed: the null handle.
struct JointId {
  uint32_t index = 0;
  uint32_t generation = 0;  // = 0: null

  bool IsNull() const { return generation == 0; }
  friend bool operator==(const JointId&, const JointId&) = default;
};

}  // namespace engine::physics
