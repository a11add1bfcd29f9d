#pragma once
// The same script as LevelSubcontroller_1 under its own name, so levels can tell them apart.
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/LevelSubcontrollerBase.h"

namespace Vantor::Palvo {

class LevelSubcontroller_2 : public LevelSubcontrollerBase {
 public:
  static void Describe(engine::TypeBuilder<LevelSubcontroller_2>& t);

  void NextStage() override;

  std::vector<engine::Ref<engine::GameObject>> _objectsForLastStage;
};

}  // namespace Vantor::Palvo
