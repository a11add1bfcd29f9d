/*
 * Binds the settings asset's fields, and those of its two nested entry structs, to the key names
 * used in the JSON, so renaming a string here stops existing assets from matching it.
 */
#include "engine/physics/PhysicsSettings.h"

namespace engine {

void PhysicsSettings::LayerName::Describe(TypeBuilder<LayerName>& t) {
  t.Field("layer", &LayerName::layer);
  t.Field("name", &LayerName::name);
}

void PhysicsSettings::LayerPair::Describe(TypeBuilder<LayerPair>& t) {
  t.Field("a", &LayerPair::a);
  t.Field("b", &LayerPair::b);
}

void PhysicsSettings::Describe(TypeBuilder<PhysicsSettings>& t) {
  t.Base<ScriptableObject>();
  t.Field("gravity", &PhysicsSettings::gravity);
  t.Field("layers", &PhysicsSettings::layers);
  t.Field("ignoredCollisions", &PhysicsSettings::ignoredCollisions);
  t.Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
}

}  // namespace engine
