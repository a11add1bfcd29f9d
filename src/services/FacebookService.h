#pragma once
// The Facebook wrapper. Facebook is not connected in this build: returns at once.
namespace Vantor::AppSDK::Services::GameAnalytics {

class FacebookService {
 public:
  static void InitializeService() {}
};

}  // namespace Vantor::AppSDK::Services::GameAnalytics
