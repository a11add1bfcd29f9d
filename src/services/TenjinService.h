#pragma once
// The Tenjin wrapper. Tenjin is not connected in this build: start-up only logs
// the player's cohort and marks itself started; the rest returns at once.
#include <string>

namespace Vantor::AppSDK::Services::GameAnalytics {

class TenjinService {
 public:
  /// Logs "TenjinService start initialize" and, for a player with a stored cohort,
  /// its index; not inside the editor. `apiKey` is not used.
  static void InitializeService(const std::string& apiKey);
  static bool IsInitialized();
  static void Connect() {}
  static void SetConsent(bool value) {}
  static void HandleApplicationResume() {}
};

}  // namespace Vantor::AppSDK::Services::GameAnalytics
