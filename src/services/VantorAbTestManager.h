#pragma once
// Settles, once per run, which A/B cohort the player belongs to: the saved choice
// ("cohort" in the store) when it names a cohort of the settings; otherwise the
// remote configuration's answer, saved when it names one; otherwise the first
// (control) cohort, without saving. The chosen cohort is then fixed for the run.
#include <string>
#include <vector>

#include "services/CohortData.h"

namespace Vantor::AppSDK {

class VantorAbTestManager {
 public:
  static constexpr const char* COHORT_KEY = "cohort";
  static constexpr int CONTROL_COHORT_INDEX = 0;
  static constexpr const char* UNDEFINED_REMOTE_COHORT = "undefined_remote_cohort";

  /// Settles ActiveCohort and returns the name the player asked for (stored,
  /// received or the first cohort's). With an empty list nothing can run: logs an
  /// error, leaves ActiveCohort empty and returns "".
  static std::string InitializeCohorts_RemoteGenerating(const std::vector<Casual::SDK::CohortData>& settingsCohorts);

  /// The chosen cohort (a copy kept for the run); nullptr until settled.
  static const Casual::SDK::CohortData* ActiveCohort();
  /// The store holds "cohort".
  static bool PlayerInCohort();
  /// ActiveCohort's name; "" while none.
  static std::string GetActiveCohortName();
  /// ActiveCohort's index; -1 while none.
  static int GetActiveCohortIndex();
};

}  // namespace Vantor::AppSDK
