#pragma once
// One entry of a cohort's graphics preset list: which preset it defines and its
// values. An entry whose data gives no "PresetSettings" has none, and asking for its
// preset is refused like asking for a preset that is not listed.
#include <optional>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "gui/GraphicsPresetsEnum.h"
#include "gui/GraphicsSettings.h"

namespace Vantor::Casual::SDK {

struct GraphicsPresetsSettings {
  GraphicsPresetsEnum GraphicPreset = GraphicsPresetsEnum::Default;
  std::string PresetDescription;  // a note for the authors; not used
  std::optional<GraphicsSettings> PresetSettings;

  static void Describe(engine::TypeBuilder<GraphicsPresetsSettings>& t);

 private:
  GraphicsSettings GetSettings() const { return PresetSettings.value_or(GraphicsSettings{}); }
  void SetSettings(GraphicsSettings s) { PresetSettings = s; }
};

}  // namespace Vantor::Casual::SDK
