#pragma once
// The named graphics presets a level may ask for.
#include <cstdint>
#include <string>

namespace Vantor::Casual::SDK {

enum class GraphicsPresetsEnum : int32_t {
  Default = 0,
  Preset_1 = 1,
  Preset_2 = 2,
  Preset_3 = 3,
  Preset_4 = 4,
  Preset_5 = 5,
  Preset_6 = 6,
  Preset_7 = 7,
};

/// Registers the names, so data may say "Preset_3".
void RegisterGraphicsPresetsEnum();
/// "Preset_3"; a value outside the enumeration as its number.
std::string GraphicsPresetName(GraphicsPresetsEnum preset);

}  // namespace Vantor::Casual::SDK
