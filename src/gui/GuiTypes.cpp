#include "gui/GuiTypes.h"

#include "engine/object/Runtime.h"
#include "gui/AccumulationHelper.h"
#include "gui/BlackScreenData.h"
#include "gui/FullScreenController.h"
#include "gui/GraphicsManager.h"
#include "gui/GraphicsSettingsConfig.h"
#include "gui/GuiAutomation.h"
#include "gui/GuiController.h"
#include "engine/platform/Automation.h"
#include "gui/ScoreController.h"
#include "gui/ScoreIncreaseEffectController.h"

namespace Vantor::Casual::SDK {

void RegisterGuiTypes() {
  RegisterGraphicsPresetsEnum();
  engine::TypeOf<GraphicsSettings>();
  engine::TypeOf<GraphicsPresetsSettings>();
  engine::TypeOf<GraphicsSettingsConfig>();
  engine::TypeOf<GraphicsManager>();
  engine::TypeOf<ScoreController>();
  engine::TypeOf<ScoreIncreaseEffectController>();
  engine::TypeOf<AccumulationHelper>();
  engine::TypeOf<FullScreenController>();
  engine::TypeOf<BlackScreenData>();
  engine::TypeOf<GuiController>();
  engine::TypeOf<SkipOrReviveCountdownHandler>();

  static bool reporterAdded = false;  // the reporter list is process-wide
  if (reporterAdded) return;
  reporterAdded = true;
  engine::AddStateReporter(ReportGuiState);
}

}  // namespace Vantor::Casual::SDK
