#pragma once
// A cohort's levels in play order. In resource mode each name is the resource
// path of a level template; in both modes the names are what analytics reports
// and what the loop number counts by.
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/object/GameObject.h"

namespace Vantor::Casual::SDK {

class LevelsPreset : public engine::ScriptableObject {
 public:
  static void Describe(engine::TypeBuilder<LevelsPreset>& t) {
    t.Base<engine::ScriptableObject>();
    t.Field("UseResourcesLoading", &LevelsPreset::UseResourcesLoading);
    t.Field("Levels", &LevelsPreset::Levels).ResourcePaths();
    t.Field("NonResourcesLevels", &LevelsPreset::NonResourcesLevels);
  }

  bool UseResourcesLoading = false;
  std::vector<std::string> Levels;
  /// The level templates, used when UseResourcesLoading is false.
  std::vector<engine::Ref<engine::GameObject>> NonResourcesLevels;
};

}  // namespace Vantor::Casual::SDK
