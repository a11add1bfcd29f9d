#pragma once
// One A/B cohort of the settings asset: its name and analytics index, and the
// bundle of configuration assets the game takes when the player runs in it.
//
// The presets are asset references ("@config/common_control"); they are held as
// configuration assets of any type, and `As<T>()` gives the typed record (nullptr
// when the reference is empty or names an asset of another type).
#include <string>

#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

struct CohortData {
  std::string CohortName;  // compared with the saved or remote cohort name
  int CohortIndex = 0;     // the number reported for the cohort; not its list position
  engine::Ref<engine::ScriptableObject> MainPreset;          // CommonGameConfig
  engine::Ref<engine::ScriptableObject> SpecificPreset;      // SpecificConfigurationProfile
  engine::Ref<engine::ScriptableObject> LevelsPreset;        // LevelsPreset
  engine::Ref<engine::ScriptableObject> GraphicsPreset;      // GraphicsSettingsConfig
  engine::Ref<engine::ScriptableObject> PrizeMachinePreset;  // PrizeMachinePreset

  template <class T>
  static T* As(const engine::Ref<engine::ScriptableObject>& preset) {
    return dynamic_cast<T*>(preset.Get());
  }

  static void Describe(engine::TypeBuilder<CohortData>& t);
};

}  // namespace Vantor::Casual::SDK
