/*
 * Binds each cohort field to a text name for reflection; the presets are registered as untyped
 * asset references, which leaves the type check to As<T>().
 */
#include "services/CohortData.h"

namespace Vantor::Casual::SDK {

void CohortData::Describe(engine::TypeBuilder<CohortData>& t) {
  t.Field("CohortName", &CohortData::CohortName);
  t.Field("CohortIndex", &CohortData::CohortIndex);
  t.Field("MainPreset", &CohortData::MainPreset);
  t.Field("SpecificPreset", &CohortData::SpecificPreset);
  t.Field("LevelsPreset", &CohortData::LevelsPreset);
  t.Field("GraphicsPreset", &CohortData::GraphicsPreset);
  t.Field("PrizeMachinePreset", &CohortData::PrizeMachinePreset);
}

}  // namespace Vantor::Casual::SDK
