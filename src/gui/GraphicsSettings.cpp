/*
 * Describes the fields of a graphics preset to the type system in four groups, each led by the
 * override flag that GraphicsManager::ChangePreset tests before it uses the group.
 */
#include "gui/GraphicsSettings.h"

#include "engine/object/Runtime.h"

namespace Vantor::Casual::SDK {

void GraphicsSettings::Describe(engine::TypeBuilder<GraphicsSettings>& t) {
  engine::TypeOf<engine::Light>();  // registers the shadow modes by name
  using S = GraphicsSettings;
  t.Field("OverrideFogSettings", &S::OverrideFogSettings);
  t.Field("UseFog", &S::UseFog);
  t.Field("FogColor", &S::FogColor);
  t.Field("FogStartDistance", &S::FogStartDistance);
  t.Field("FogEndDistance", &S::FogEndDistance);
  t.Field("OverrideCameraSettings", &S::OverrideCameraSettings);
  t.Field("CameraBackgroundColor", &S::CameraBackgroundColor);
  // The four light values are written together, so with this flag set a preset that leaves the
  // intensity at 0 gives a light of intensity 0.
  t.Field("OverrideDirectionalLightSettings", &S::OverrideDirectionalLightSettings);
  t.Field("DirectionalLightRotation", &S::DirectionalLightRotation);
  t.Field("DirectionalLightIntensity", &S::DirectionalLightIntensity);
  t.Field("DirectionalLightShadows", &S::DirectionalLightShadows);
  t.Field("DirectionalLightColor", &S::DirectionalLightColor);
  t.Field("OverrideAmbientSkySettings", &S::OverrideAmbientSkySettings);
  t.Field("AmbientSkyColor", &S::AmbientSkyColor);
}

}  // namespace Vantor::Casual::SDK
