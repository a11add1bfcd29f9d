#pragma once
// Materials of an environment, kept for the editor's tools; the game reads none of them.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"

namespace Vantor::Casual::SDK::MaterialsTool {

class EnvironmentMaterialsPreset : public engine::ScriptableObject {
 public:
  static void Describe(engine::TypeBuilder<EnvironmentMaterialsPreset>& t) {
    t.Base<engine::ScriptableObject>();
    t.Field("Materials", &EnvironmentMaterialsPreset::Materials);
  }
  std::vector<engine::Ref<engine::Material>> Materials;
};

}  // namespace Vantor::Casual::SDK::MaterialsTool
