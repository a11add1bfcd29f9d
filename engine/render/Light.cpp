/*
 * Describes the light to the type system by field name, registering the shadow modes' names before
 * the field that uses them.
 */
#include "engine/render/Light.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& t) {
  RegisterEnum<LightShadows>("LightShadows",
                             {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
  t.Base<Behaviour>();
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("shadows", &Light::shadows);
}

}  // namespace engine
