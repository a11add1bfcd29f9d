#pragma once
// A continuous camera shake: the noise pattern and how strong and fast it plays.
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ref.h"
#include "engine/vcam/NoiseProfile.h"

namespace Vantor::Casual::SDK {

class VantorCameraNoisePreset : public engine::ScriptableObject {
 public:
  static void Describe(engine::TypeBuilder<VantorCameraNoisePreset>& t) {
    t.Base<engine::ScriptableObject>();
    t.Field("Settings", &VantorCameraNoisePreset::Settings);
    t.Field("AmplitudeGain", &VantorCameraNoisePreset::AmplitudeGain);
    t.Field("FrequencyGain", &VantorCameraNoisePreset::FrequencyGain);
  }

  engine::Ref<engine::NoiseProfile> Settings;
  float AmplitudeGain = 5.f;   // = 5
  float FrequencyGain = 10.f;  // = 10
};

}  // namespace Vantor::Casual::SDK
