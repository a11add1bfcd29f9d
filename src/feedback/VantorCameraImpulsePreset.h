#pragma once
// A camera jolt's look (shape, strength, length), put on the shake controller's impulse source.
#include "engine/assets/ScriptableObject.h"
#include "engine/vcam/ImpulseDefinition.h"

namespace Vantor::Casual::SDK {

class VantorCameraImpulsePreset : public engine::ScriptableObject {
 public:
  static void Describe(engine::TypeBuilder<VantorCameraImpulsePreset>& t) {
    t.Base<engine::ScriptableObject>();
    t.Field("ImpulseDefinition", &VantorCameraImpulsePreset::ImpulseDefinition);
  }

  engine::ImpulseDefinition ImpulseDefinition;
};

}  // namespace Vantor::Casual::SDK
