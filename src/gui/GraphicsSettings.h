#pragma once
// One graphics preset's values. Each group applies only when its override flag is
// set; the rest of the scene's look stays as it was.
#include <glm/vec3.hpp>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"

namespace Vantor::Casual::SDK {

struct GraphicsSettings {
  bool OverrideFogSettings = false;  // applies the four fog values
  bool UseFog = false;
  engine::Color FogColor{0, 0, 0, 1};
  float FogStartDistance = 0;  // linear fog begins here
  float FogEndDistance = 0;    // and is full here

  bool OverrideCameraSettings = false;  // applies the background colour
  engine::Color CameraBackgroundColor{0, 0, 0, 1};

  bool OverrideDirectionalLightSettings = false;  // applies the four sun values
  glm::vec3 DirectionalLightRotation{0.f};        // Euler degrees, world
  float DirectionalLightIntensity = 0;
  engine::LightShadows DirectionalLightShadows = engine::LightShadows::None;
  engine::Color DirectionalLightColor{0, 0, 0, 1};

  bool OverrideAmbientSkySettings = false;  // applies the ambient colour
  engine::Color AmbientSkyColor{0, 0, 0, 1};

  static void Describe(engine::TypeBuilder<GraphicsSettings>& t);
};

}  // namespace Vantor::Casual::SDK
