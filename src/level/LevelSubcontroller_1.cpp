/*
 * Passes each stage advance to DeliverySteps with this script's own object list; the counting and
 * the finish happen there.
 */
#include "level/LevelSubcontroller_1.h"

#include "level/LevelStageHelpers.h"

namespace Vantor::Palvo {

void LevelSubcontroller_1::Describe(engine::TypeBuilder<LevelSubcontroller_1>& t) {
  t.Base<LevelSubcontrollerBase>();
  t.Field("_objectsForLastStage", &LevelSubcontroller_1::_objectsForLastStage);
}

void LevelSubcontroller_1::NextStage() { DeliverySteps(*this, _objectsForLastStage); }

}  // namespace Vantor::Palvo
