#pragma once
// The devtodev wrapper. devtodev is not connected in this build: every operation
// returns at once.
#include <string>

namespace Vantor::AppSDK::Services::GameAnalytics {

class DevToDevWrapper {
 public:
  static constexpr const char* COHORT_ANALYTICS_KEY = "cohort";

  static void Initialize(const std::string& key, const std::string& secret, bool debugLogsEnabled,
                         const std::string& userId) {}
  static void StartLevel(const std::string& level) {}
  static void StartLevel_Device(const std::string& level) {}
  static void EndLevel(const std::string& level, bool success) {}
  static void EndLevel_Device(const std::string& level, bool success) {}
  static void SendPlayerCohortToAnalytics(const std::string& cohort) {}
  static void SendPlayerCohortToAnalytics_Device(const std::string& cohort) {}
};

}  // namespace Vantor::AppSDK::Services::GameAnalytics
