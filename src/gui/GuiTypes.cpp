/*
 * Makes the GUI's types known to the engine's reflection and hooks the GUI into the automation
 * state reports. The type calls run on every call of the function, while the reporter is added on
 * the first one only.
 */
#include "gui/GuiTypes.h"

#include "engine/object/Runtime.h"
#include "gui/AccumulationHelper.h"
#include "gui/BlackScreenData.h"
#include "gui/DailyDayController.h"
#include "gui/DailyWindowController.h"
#include "gui/FloatingText.h"
#include "gui/FullScreenController.h"
#include "gui/GraphicsManager.h"
#include "gui/GraphicsSettingsConfig.h"
#include "gui/GuiAutomation.h"
#include "gui/GuiController.h"
#include "gui/ParticleController.h"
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
  engine::TypeOf<DailyDayController>();
  engine::TypeOf<DailyWindowController>();
  engine::TypeOf<GuiController>();
  engine::TypeOf<SkipOrReviveCountdownHandler>();
  engine::TypeOf<FloatingText>();
  engine::TypeOf<ParticleController>();

  static bool reporterAdded = false;  // the reporter list is process-wide
  if (reporterAdded) return;
  // Set before the reporter is added and never cleared, so a second call repeats the type calls
  // above and returns at the check. Without the flag each call would add ReportGuiState to the
  // list again.
  reporterAdded = true;
  engine::AddStateReporter(ReportGuiState);
}

}  // namespace Vantor::Casual::SDK
