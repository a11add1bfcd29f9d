#pragma once
// The physics of one run: owns the world and keeps it in step with the Rigidbody and
// collider components. Each fixed step it
//   1. pushes into the world what game code changed since the last step: transforms of
//      bodies (kinematic ones are moved and push, dynamic ones teleport) and of
//      colliders (static ones, and the offsets of colliders on a body's children),
//      lossy scales, layers and parents (a collider moved under a body joins it);
//   2. steps the world once;
//   3. writes the poses of the bodies that moved to their transforms, parents first;
//   4. delivers trigger entries and exits (see DeliverTriggers), then joint breaks.
// Joints are made in step 1 once both their bodies are in the world.
// Changes are found by comparing each transform's world pose with the one the world
// last had, so nothing needs to tell the module about a move.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Pose.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
class PhysicsSettings;

class PhysicsModule final : public RuntimeModule {
 public:
  PhysicsModule();
  ~PhysicsModule() override;

  /// The module of the current run, or nullptr when physics is not installed.
  static PhysicsModule* Current();

  physics::PhysicsWorld& World() { return world_; }

  void FixedStep(double dt) override;
  void OnComponentDestroyed(Component& c) override;
  std::vector<const TypeInfo*> TrackedTypes() const override;

  /// Step 1 above, on its own (Physics::SyncTransforms).
  void SyncTransforms();

  /// Gravity, layer names and the collision matrix from the settings asset. Bad
  /// entries are logged with the asset's path and skipped.
  void ApplySettings(const PhysicsSettings& settings);
  /// The layer's name ("" when unnamed); -1 for a name no layer has.
  const std::string& LayerName(int layer) const;
  int LayerOf(std::string_view name) const;
  static const std::string& DefaultLayerName(int layer);

  bool queriesHitTriggers = true;

  /// Puts every active collider and body of the live scenes into the world (for an
  /// install after objects exist); those already in are left alone.
  void AdoptLiveComponents();

  // Called by the components as they enter and leave the world.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  /// A joint waits in the module until both its bodies are in the world.
  void Add(Joint& j);
  void Remove(Joint& j);
  /// After a shape field or the trigger flag changed.
  void ShapeChanged(Collider& c);
  /// After Rigidbody.position/rotation was set: the transform is already there.
  void BodyTeleported(Rigidbody& rb);
  /// The body a collider of this world is attached to; nullptr when static.
  Rigidbody* AttachedBody(const Collider& c) const;

  /// Components are named in the world's user data by their packed instance id.
  static uint64_t PackId(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
  static ObjectId UnpackId(uint64_t v) { return {uint32_t(v >> 32), uint32_t(v & 0xFFFFFFFFu)}; }

  size_t ColliderCount() const { return colliders_.size(); }
  size_t BodyCount() const { return bodies_.size(); }
  size_t JointCount() const { return joints_.size(); }

 private:
  struct ColliderEntry {
    Collider* collider = nullptr;
    physics::ColliderId id;
    Rigidbody* body = nullptr;  // the body it is attached to; nullptr: static
    bool onBodyObject = false;  // on the body's own object: no offset to watch
    // Static: the world pose last pushed. On a body's child: the pose in the body's
    // frame (before the body's scale) as last pushed.
    physics::Pose pose;
    glm::vec3 scale{1.0f};
    glm::vec3 bodyScale{1.0f};  // the body's lossy scale when the offset was pushed
    int layer = 0;
    uint64_t chain = 0;  // the ancestors up to the body (or the root), hashed
  };
  struct BodyEntry {
    Rigidbody* body = nullptr;
    physics::BodyId id;
    physics::Pose written;  // the transform's world pose as the world last knew it
    glm::vec3 scale{1.0f};  // lossy scale, refreshed each sync
  };

  Rigidbody* FindOwner(const Collider& c) const;
  void Attach(ColliderEntry& e, Rigidbody* owner);
  // Recomputes what the entry watches and pushes it all to the world.
  void Refresh(ColliderEntry& e);
  void SyncBody(BodyEntry& e);
  void SyncCollider(ColliderEntry& e);
  void WriteBack();
  void DeliverTriggers();
  void SyncJoints();
  void DeliverJointBreaks();

  physics::PhysicsWorld world_;
  std::vector<ColliderEntry> colliders_;
  std::vector<BodyEntry> bodies_;
  std::vector<Joint*> joints_;
  std::string layerNames_[physics::kLayerCount];
  // Reused each step.
  struct Moved {
    int depth;
    Rigidbody* body;
  };
  std::vector<Moved> moved_;
  std::vector<physics::TriggerEvent> events_;
  std::vector<ObjectId> receivers_;
};

/// Adds the physics module to the run (once; a second call returns the first) and, when
/// the run has assets, applies config/physics_settings.json if it is there.
PhysicsModule& InstallPhysics(Runtime& runtime);

}  // namespace engine
