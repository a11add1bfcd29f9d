#pragma once
// The AppsFlyer wrapper. AppsFlyer is not connected in this build: the start-up
// returns at once; the debug switch is only kept.
#include <string>

namespace Vantor::AppSDK::Services::GameAnalytics {

class AppsFlyerService {
 public:
  static bool IsDebug();
  static void SetIsDebug(bool value);
  static void InitializeService(const std::string& devKey, const std::string& androidPackageName,
                                const std::string& iosAppId) {}
};

}  // namespace Vantor::AppSDK::Services::GameAnalytics
