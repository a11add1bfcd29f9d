#pragma once
// What is left of an earlier store-side A/B test: switched off, it only clears its
// old key from the store.
#include <string>

namespace Vantor::AppSDK {

class GooglePlayABTestManager {
 public:
  static constexpr const char* GOOGLE_PLAY_AB_TEST_COHORT = "test_1:simple";
  static constexpr bool TEST_ENABLED = false;
  static constexpr const char* KEY = "gp_ab_cohort";

  /// Logs that the test is off and deletes "gp_ab_cohort" when it is stored.
  static void InitializeABTest();
  /// The value set by InitializeABTest; false while unset.
  static bool PlayerInCohort();
};

}  // namespace Vantor::AppSDK
