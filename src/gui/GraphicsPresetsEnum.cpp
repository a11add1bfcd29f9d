/*
 * Ties each preset value to its name in the type registry and turns a value back into text for
 * messages.
 */
#include "gui/GraphicsPresetsEnum.h"

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

void RegisterGraphicsPresetsEnum() {
  using E = GraphicsPresetsEnum;
  engine::RegisterEnum<E>("GraphicsPresetsEnum", {{"Default", E::Default},
                                                  {"Preset_1", E::Preset_1},
                                                  {"Preset_2", E::Preset_2},
                                                  {"Preset_3", E::Preset_3},
                                                  {"Preset_4", E::Preset_4},
                                                  {"Preset_5", E::Preset_5},
                                                  {"Preset_6", E::Preset_6},
                                                  {"Preset_7", E::Preset_7}});
}

std::string GraphicsPresetName(GraphicsPresetsEnum preset) {
  // Registering first lets the lookup succeed even if no type that uses the enum has been
  // described yet.
  RegisterGraphicsPresetsEnum();
  const auto value = static_cast<int64_t>(preset);
  if (const engine::EnumInfo* info = engine::TypeRegistry::Instance().FindEnum(typeid(GraphicsPresetsEnum)))
    if (const std::string* name = info->NameOf(value)) return *name;
  // Reached when the value has no registered name: 9 gives "9".
  return std::to_string(value);
}

}  // namespace Vantor::Casual::SDK
