/*
 * Describes the three haptic settings to the type registry, together with the enum they are made
 * of. It holds no state and plays nothing; the defaults come from the member initialisers in the
 * header.
 */
#include "core/VibrationConfig.h"

namespace Vantor::Casual::SDK {

void VibrationConfig::Describe(engine::TypeBuilder<VibrationConfig>& t) {
  using engine::HapticKind;
  // Pairs each text name with its enumerator explicitly, so the order of this list carries no
  // meaning. A kind left out here would have no name registered by this call.
  engine::RegisterEnum<HapticKind>("HapticKind", {{"Selection", HapticKind::Selection},
                                                  {"Success", HapticKind::Success},
                                                  {"Warning", HapticKind::Warning},
                                                  {"Failure", HapticKind::Failure},
                                                  {"LightImpact", HapticKind::LightImpact},
                                                  {"MediumImpact", HapticKind::MediumImpact},
                                                  {"HeavyImpact", HapticKind::HeavyImpact},
                                                  {"None", HapticKind::None}});
  t.Field("CoinsCollectVibration", &VibrationConfig::CoinsCollectVibration);
  t.Field("FailureVibration", &VibrationConfig::FailureVibration);
  t.Field("SkinSelectorVibration", &VibrationConfig::SkinSelectorVibration);
}

}  // namespace Vantor::Casual::SDK
