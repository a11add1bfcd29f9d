#pragma once
// A cohort's graphics presets: the list a level's preset is looked up in, first
// entry first.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "gui/GraphicsPresetsSettings.h"

namespace Vantor::Casual::SDK {

class GraphicsSettingsConfig : public engine::ScriptableObject {
 public:
  static void Describe(engine::TypeBuilder<GraphicsSettingsConfig>& t) {
    t.Base<engine::ScriptableObject>();
    t.Field("GraphicsPresets", &GraphicsSettingsConfig::GraphicsPresets);
  }

  std::vector<GraphicsPresetsSettings> GraphicsPresets;
};

}  // namespace Vantor::Casual::SDK
