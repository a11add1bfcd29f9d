#include "gui/GuiTypes.h"

#include "engine/object/Runtime.h"
#include "gui/GameStartArea.h"
#include "gui/GraphicsManager.h"
#include "gui/GraphicsSettingsConfig.h"
#include "gui/LevelGraphicsPreset.h"
#include "gui/LevelWiring.h"

namespace Vantor::Casual::SDK {

void RegisterGuiTypes() {
  RegisterGraphicsPresetsEnum();
  engine::TypeOf<GraphicsSettings>();
  engine::TypeOf<GraphicsPresetsSettings>();
  engine::TypeOf<GraphicsSettingsConfig>();
  engine::TypeOf<GraphicsManager>();
  engine::TypeOf<LevelGraphicsPreset>();
  engine::TypeOf<GameStartArea>();
  engine::TypeOf<LevelWiring>();
}

}  // namespace Vantor::Casual::SDK
