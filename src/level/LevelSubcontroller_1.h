#pragma once
// Carry one object to a goal: the grab makes stage 1, the goal trigger stage 2, where
// the level finishes and the extra objects of the last stage appear.
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/LevelSubcontrollerBase.h"

namespace Vantor::Palvo {

class LevelSubcontroller_1 : public LevelSubcontrollerBase {
 public:
  static void Describe(engine::TypeBuilder<LevelSubcontroller_1>& t);

  void NextStage() override;

  std::vector<engine::Ref<engine::GameObject>> _objectsForLastStage;
};

}  // namespace Vantor::Palvo
