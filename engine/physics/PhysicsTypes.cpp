/*
 * Asks TypeOf for the collider, body, joint and settings types, nested entry structs included, and
 * drops the results: the calls are made for the registration they cause. A new physics type needs
 * its own line.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeOf<Collider>();
  TypeOf<BoxCollider>();
  TypeOf<SphereCollider>();
  TypeOf<CapsuleCollider>();
  TypeOf<Rigidbody>();
  TypeOf<Joint>();
  TypeOf<FixedJoint>();
  TypeOf<HingeJoint>();
  TypeOf<ConeTwistJoint>();
  TypeOf<PhysicsSettings>();
  TypeOf<PhysicsSettings::LayerName>();
  TypeOf<PhysicsSettings::LayerPair>();
}

}  // namespace engine
