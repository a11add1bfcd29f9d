#pragma once
// The Adjust wrapper. Adjust is not connected in this build: returns at once.
#include <string>

namespace Vantor::AppSDK::Services::GameAnalytics {

class AdjustService {
 public:
  static void InitializeService(const std::string& adjustAppToken) {}
};

}  // namespace Vantor::AppSDK::Services::GameAnalytics
