/*
 * Answers both questions afresh on each call, from SaveHelper's purchase state and the platform's
 * reachability, and keeps nothing itself.
 */
#include "services/VantorSDKHelper.h"

#include "ads/SaveHelper.h"
#include "engine/platform/Application.h"

namespace Vantor::Casual::SDK {

bool VantorSDKHelper::NeedPreloadAds() { return !SaveHelper::isNoAdsPurchased(); }

bool VantorSDKHelper::GetInternetConnectionStatus() {
  return engine::Application::Current().InternetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace Vantor::Casual::SDK
