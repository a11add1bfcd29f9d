#pragma once
// The haptic kinds a cohort plays for its three feedback moments.
#include "engine/platform/Haptics.h"
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

struct VibrationConfig {
  engine::HapticKind CoinsCollectVibration = engine::HapticKind::MediumImpact;  // = MediumImpact
  engine::HapticKind FailureVibration = engine::HapticKind::HeavyImpact;        // = HeavyImpact
  engine::HapticKind SkinSelectorVibration = engine::HapticKind::Selection;     // = Selection

  static void Describe(engine::TypeBuilder<VibrationConfig>& t);
};

}  // namespace Vantor::Casual::SDK
