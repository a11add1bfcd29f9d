#pragma once
// The publisher's full kit (ads, purchases, consent, cross-promotion). It is not
// part of this build: every operation returns at once, the availability queries
// answer false and the consent question is never answered. Nothing in the game
// calls it; the ads facade does not reach it for the Zolmar provider.
#include <functional>
#include <string>

namespace Vantor::AppSDK::Services {

class ZolmarKitWrapper {
 public:
  static void ShowCrossPromo() {}
  static void HideCrossPromo() {}
  static void WithdrawConsent() {}
  static void Purchase(const std::string& productId) {}
  static void OnGameStarted(const std::string& levelString) {}
  static void RestorePurchases() {}
  static void ShowInterstitial(std::function<void()> onShowInterstitialAdsSuccess) {}
  static void OnGameFinished(bool levelComplete, int score, const std::string& levelString) {}
  static void EnablePremium() {}
  static void ShowRewarded(std::function<void()> onRewardedShown) {}
  static bool IsInterstitialAvailable() { return false; }
  static void HideBanner() {}
  static bool IsRewardedVideoAvailable() { return false; }
  static void ShowBanner() {}
  static void SetInterstitialAdsDisplayConditions(int delayAfterAppLaunch, int delayAfterLastAds,
                                                  int maxGamesBetweenInterstitialAds) {}
  static void ShowGDPRBanner() {}
  /// The kit would answer whether consent rules apply; without it `callback` never runs.
  static void RequestGdprApplicability(std::function<void(bool)> callback) {}
};

}  // namespace Vantor::AppSDK::Services
