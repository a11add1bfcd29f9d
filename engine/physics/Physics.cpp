/*
 * Forwards static calls from game code to the PhysicsModule of the current run. Each call looks
 * the module up again through ModuleFor, so nothing is held between runs. When there is no module,
 * setters do nothing and queries return a fixed answer: no hit, standard gravity, triggers
 * included, no layers ignored.
 */
#include "engine/physics/Physics.h"

#include <string>

#include <fmt/format.h>

#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Lives in the Runtime's statics, so the flag belongs to one run. The calls share it: only the
// first one that finds no module is logged.
struct PhysicsFacadeState {
  bool warned = false;
};

// The module, or nullptr after one logged error per run.
PhysicsModule* ModuleFor(const char* what) {
  if (PhysicsModule* m = PhysicsModule::Current()) return m;
  Runtime* rt = Runtime::CurrentOrNull();
  // Without a run there is nowhere to keep the flag, so this case is silent.
  if (!rt) return nullptr;
  auto& state = rt->Statics<PhysicsFacadeState>();
  if (!state.warned) {
    state.warned = true;
    Log::Error(std::string("Physics.") + what + ": physics is not installed in this run");
  }
  return nullptr;
}

bool ValidLayer(const char* what, int layer) {
  if (layer >= 0 && layer < physics::kLayerCount) return true;
  Log::Error(fmt::format("Physics.{}: {} is not a layer (0..31)", what, layer));
  return false;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
  PhysicsModule* m = ModuleFor("Raycast");
  if (!m) return std::nullopt;
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && m->queriesHitTriggers);
  auto hit = m->World().Raycast(origin, direction, maxDistance, static_cast<uint32_t>(layerMask), hitTriggers);
  if (!hit) return std::nullopt;
  // The world knows a collider only by its packed instance id. An id that no longer resolves to a
  // Collider counts as no hit.
  auto* collider = dynamic_cast<Collider*>(ResolveObject(PhysicsModule::UnpackId(hit->colliderUserData)));
  if (!collider) return std::nullopt;
  RaycastHit out;
  out.point = hit->point;
  out.normal = hit->normal;
  out.distance = hit->distance;
  out.collider = collider;
  out.rigidbody = collider->attachedRigidbody();
  // A hit on a body's child collider reports the body's transform, not the child's.
  out.transform = out.rigidbody ? &out.rigidbody->transform() : &collider->transform();
  return out;
}

glm::vec3 Physics::gravity() {
  PhysicsModule* m = ModuleFor("gravity");
  return m ? m->World().GetGravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(glm::vec3 gravity) {
  if (PhysicsModule* m = ModuleFor("gravity")) m->World().SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
  PhysicsModule* m = ModuleFor("queriesHitTriggers");
  return m ? m->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsModule* m = ModuleFor("queriesHitTriggers")) m->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer("IgnoreLayerCollision", layer1) || !ValidLayer("IgnoreLayerCollision", layer2)) return;
  // The world stores whether two layers collide, the opposite of ignoring, hence the negation here
  // and in GetIgnoreLayerCollision.
  if (PhysicsModule* m = ModuleFor("IgnoreLayerCollision")) m->World().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer("GetIgnoreLayerCollision", layer1) || !ValidLayer("GetIgnoreLayerCollision", layer2)) return false;
  PhysicsModule* m = ModuleFor("GetIgnoreLayerCollision");
  return m && !m->World().GetLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
  if (PhysicsModule* m = ModuleFor("SyncTransforms")) m->SyncTransforms();
}

}  // namespace engine
