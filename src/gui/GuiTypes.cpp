#include "gui/GuiTypes.h"

#include "engine/object/Runtime.h"
#include "gui/GraphicsManager.h"
#include "gui/GraphicsSettingsConfig.h"

namespace Vantor::Casual::SDK {

void RegisterGuiTypes() {
  RegisterGraphicsPresetsEnum();
  engine::TypeOf<GraphicsSettings>();
  engine::TypeOf<GraphicsPresetsSettings>();
  engine::TypeOf<GraphicsSettingsConfig>();
  engine::TypeOf<GraphicsManager>();
}

}  // namespace Vantor::Casual::SDK
