/*
 * Forwards NextStage to the shared DeliverySteps, so the stages run as in LevelSubcontroller_1, on
 * this script's own list.
 */
#include "level/LevelSubcontroller_2.h"

#include "level/LevelStageHelpers.h"

namespace Vantor::Palvo {

void LevelSubcontroller_2::Describe(engine::TypeBuilder<LevelSubcontroller_2>& t) {
  t.Base<LevelSubcontrollerBase>();
  t.Field("_objectsForLastStage", &LevelSubcontroller_2::_objectsForLastStage);
}

void LevelSubcontroller_2::NextStage() { DeliverySteps(*this, _objectsForLastStage); }

}  // namespace Vantor::Palvo
