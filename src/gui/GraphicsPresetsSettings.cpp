/*
 * Describes one preset entry to the type system, with PresetSettings going through a getter and
 * setter so that the optional is filled only when the setter runs.
 */
#include "gui/GraphicsPresetsSettings.h"

namespace Vantor::Casual::SDK {

void GraphicsPresetsSettings::Describe(engine::TypeBuilder<GraphicsPresetsSettings>& t) {
  RegisterGraphicsPresetsEnum();
  t.Field("GraphicPreset", &GraphicsPresetsSettings::GraphicPreset);
  t.Field("PresetDescription", &GraphicsPresetsSettings::PresetDescription);
  t.Property("PresetSettings", &GraphicsPresetsSettings::GetSettings, &GraphicsPresetsSettings::SetSettings);
}

}  // namespace Vantor::Casual::SDK
