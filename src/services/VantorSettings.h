#pragma once
// The services layer's settings asset (assets/config/VantorSettings.json, loaded
// by the name "VantorSettings"): project identity, logging, frame rate, scenes,
// the A/B cohorts and the keys of the outside services. Read-only at run time.
//
// This edition reads LogsIsEnabled, OverrideTargetFrameRateAndroid, the ad
// providers' keys and retry intervals,
// TargetFrameRateAndroid, PreloaderSceneEnabled and Cohorts; the rest is carried
// for the outside services, which are not started in this build.
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "services/CohortData.h"

namespace Vantor::AppSDK {

class VantorSettings : public engine::ScriptableObject {
 public:
  static void Describe(engine::TypeBuilder<VantorSettings>& t);

  /// Validates the cohort list: at least one; the first is the control cohort (its
  /// name contains "control" in any case); exactly one such; names unique. Findings
  /// go to the platform log; returns the number of errors.
  int CheckingSettings() const;

  std::string ProjectName = "Base Project";
  std::string CompanyName = "Vantor Games";
  std::string PrivacyURL = "https://vantor.games/privacy.html";
  bool LogsIsEnabled = false;
  bool GdprEnabled = false;
  std::string IosAppId;
  bool IosBitcodeEnabled = false;
  bool OverrideTargetFrameRateIos = true;
  int TargetFrameRateIos = 60;
  bool OverrideTargetFrameRateAndroid = false;
  int TargetFrameRateAndroid = 60;
  bool PreloaderSceneEnabled = false;
  std::string PreloaderScenePath = "Assets/Content/Scenes/preloader";
  std::string MainScenePath = "Assets/Content/Scenes/main_scene";
  float PercentPerCohort = 0.25f;  // not read by the cohort choice
  std::vector<Casual::SDK::CohortData> Cohorts;  // element 0 is the control cohort
  bool FacebookInitOnAwake = false;
  bool AppsFlyerInitOnAwake = false;
  std::string AppsFlyerDevKey;
  bool IronSourceInitOnAwake = false;
  std::string IronSourceAndroidAppId;
  std::string IronSourceIosAppId;
  bool IronSourceIsDebug = false;
  std::vector<std::string> IronSourceSKAdNetworkItems{"SU67R6K2V3.skadnetwork", "4PFYVQ9L8R.skadnetwork",
                                                      "cstr6suwn9.skadnetwork", "4DZT52R2T5.skadnetwork"};
  bool Dev2DevEnabled = false;
  bool Dev2DevDebugLogEnabled = false;
  std::string Dev2DevIosKey;
  std::string Dev2DevIosSecret;
  std::string Dev2DevAndroidKey;
  std::string Dev2DevAndroidSecret;
  bool GameAnalyticsInitOnStart = false;
  bool GameAnalyticsABTestingEnabled = false;
  // AppLovin MAX: the SDK key is a secret of the account; it stays in settings and
  // is never logged.
  std::string ApplovinMaxSdkKey;
  bool ApplovinMaxIsDebug = false;
  std::string ApplovinMaxRewardedAdUnitId;
  std::string ApplovinMaxInterstitialAdUnitId;
  std::string ApplovinMaxBannerAdUnitId;
  std::string AdMobIdAndroid;
  std::string AdMobIdIos;
  float BannerRetryFrequency = 0;
  float InterstitialRetryFrequency = 0;
  bool FakeEditorAdsEnabled = false;
  bool AdjustInitOnAwake = false;
  std::string AdjustAppTokenIos;
  std::string AdjustAppTokenAndroid;
  bool TenjinInitOnAwake = false;
  std::string TenjinApiKeyIos;
  std::string TenjinApiKeyAndroid;
  bool Ios14Compatible = false;
};

}  // namespace Vantor::AppSDK
