/*
 * Bundles three plain configuration structs into one scriptable asset and describes them to the
 * type registry by name. The structs are held by value, so a profile carries its own copy of each.
 */
#pragma once
// A cohort's feedback profile: effect templates, haptic kinds and sounds.
#include "core/AudioConfig.h"
#include "core/ParticleConfig.h"
#include "core/VibrationConfig.h"
#include "engine/assets/ScriptableObject.h"

namespace Vantor::Casual::SDK {

class SpecificConfigurationProfile : public engine::ScriptableObject {
 public:
  static void Describe(engine::TypeBuilder<SpecificConfigurationProfile>& t) {
    t.Base<engine::ScriptableObject>();
    t.Field("ParticleConfig", &SpecificConfigurationProfile::ParticleConfig);
    t.Field("VibrationConfig", &SpecificConfigurationProfile::VibrationConfig);
    t.Field("AudioConfig", &SpecificConfigurationProfile::AudioConfig);
  }

  // Member and type share a name, and inside the class the plain name means the member. The types
  // are therefore written with their full namespace.
  Vantor::Casual::SDK::ParticleConfig ParticleConfig;
  Vantor::Casual::SDK::VibrationConfig VibrationConfig;
  Vantor::Casual::SDK::AudioConfig AudioConfig;
};

}  // namespace Vantor::Casual::SDK
