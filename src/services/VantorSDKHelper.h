#pragma once
// Two questions the ads layer asks: whether ads should be loaded at all, and whether
// the device is online.
namespace Vantor::Casual::SDK {

class VantorSDKHelper {
 public:
  /// True until the no-ads product has been bought.
  static bool NeedPreloadAds();
  /// True unless the platform reports the network as not reachable (carrier data or
  /// a local network both count).
  static bool GetInternetConnectionStatus();
};

}  // namespace Vantor::Casual::SDK
