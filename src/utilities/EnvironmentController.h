#pragma once
// Names an environment's materials preset for the editor's tools; the game reads none of it.
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "utilities/EnvironmentMaterialsPreset.h"

namespace Vantor::Casual::SDK::MaterialsTool {

class EnvironmentController : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<EnvironmentController>& t) {
    t.Base<engine::Behaviour>();
    t.Field("Preset", &EnvironmentController::Preset);
  }
  engine::Ref<EnvironmentMaterialsPreset> Preset;
};

}  // namespace Vantor::Casual::SDK::MaterialsTool
