/*
 * Blows an object apart by applying the same explosion settings to each rigid body under it.
 * ApplyExplosion also works alone on a single body.
 */
#include "utilities/ExplosionHelper.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/object/Transform.h"
#include "engine/platform/Log.h"

namespace Vantor::Casual::SDK {

void ExplosionHelper::ApplyExplosion(engine::Rigidbody* body, glm::vec3 explosionPosition, const Explosion& explosion) {
  if (!body) return;
  if (explosion.OverrideMassForRB) {
    // Infinity would pass the first test, so the finite check is needed as well; NaN already fails
    // the comparison.
    if (explosion.MassForRB > 0.f && std::isfinite(explosion.MassForRB)) {
      body->SetMass(explosion.MassForRB);
    } else {
      engine::Log::Warning(fmt::format("ExplosionHelper: MassForRB {} is not a mass a body takes; {} keeps {} kg",
                                       explosion.MassForRB, body->transform().HierarchyPath(), body->mass()));
    }
  }
  // A kinematic body ignores forces, so this has to come before the push.
  body->SetIsKinematic(false);
  body->WakeUp();
  body->AddExplosionForce(explosion.ForceExpl, explosionPosition, explosion.Radius, explosion.UpwardModifier,
                          explosion.ForceMode);
}

void ExplosionHelper::ExplosionManyPiecesItem(engine::GameObject* currentItem, const Explosion& explosion) {
  if (!currentItem) return;
  // Read once, so all pieces are pushed from the same centre.
  const glm::vec3 centre = currentItem->transform().position();
  for (engine::Rigidbody* body : currentItem->GetComponentsInChildren<engine::Rigidbody>())
    ApplyExplosion(body, centre, explosion);
}

}  // namespace Vantor::Casual::SDK
