/*
 * Checks the cohort list of the settings asset and registers its members with the engine's type
 * system. CheckingSettings changes nothing: it logs each finding, counts it and returns the count.
 * It is registered as a method beside the fields, so it can also be reached through the type
 * description.
 */
#include "services/VantorSettings.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace Vantor::AppSDK {

namespace {
// Takes its argument by value because it lowers the case in place. The match is on any part of the
// name, so "MyControlGroup" counts just as "control" does.
bool ContainsControl(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("control") != std::string::npos;
}
}  // namespace

// The checks add up independently, so one mistake may count more than once. The names "A",
// "Control", "Control" give 4: one for the first element, one for the second control, and two for
// the duplicated name.
int VantorSettings::CheckingSettings() const {
  int errors = 0;
  // Tested first so that Cohorts[0] is read only when it exists. An empty list yields exactly one
  // error, as the later checks then find nothing to count.
  if (Cohorts.empty()) {
    engine::Log::Error("[CRITICAL_ERROR] Cohort must be setup at least 1 element");
    ++errors;
  } else if (!ContainsControl(Cohorts[0].CohortName)) {
    engine::Log::Error("[CRITICAL_ERROR] Cohort[0] must be contains 'Control'");
    ++errors;
  }
  auto controls = std::count_if(Cohorts.begin(), Cohorts.end(),
                                [](const Casual::SDK::CohortData& c) { return ContainsControl(c.CohortName); });
  // Only a surplus is reported here; a list with no control at all has already failed the check on
  // its first element.
  if (controls > 1) {
    engine::Log::Error("[CRITICAL_ERROR] 'Control' must be only one");
    ++errors;
  }
  // A name that occurs n times is reported n times, once at each of its positions.
  for (const auto& cohort : Cohorts) {
    // Names are compared exactly, so "Red" and "red" are different here, although the control
    // check ignores case. The count includes the cohort itself, hence the comparison with 1 below.
    auto same = std::count_if(Cohorts.begin(), Cohorts.end(), [&](const Casual::SDK::CohortData& c) {
      return c.CohortName == cohort.CohortName;
    });
    if (same > 1) {
      engine::Log::Error(fmt::format("[CRITICAL_ERROR] {} contains duplicates {}", cohort.CohortName, same));
      ++errors;
    }
  }
  if (errors == 0) engine::Log::Info("Checking done! Errors not found");
  else engine::Log::Warning(fmt::format("Checking done! Errors: {}", errors));
  return errors;
}

// The compiler checks the member pointers but not the strings: a misspelled name still builds and
// registers the field under the wrong name. When renaming a member, change its string
// deliberately, because data written under the old name would no longer match it.
void VantorSettings::Describe(engine::TypeBuilder<VantorSettings>& t) {
  using S = VantorSettings;
  t.Base<engine::ScriptableObject>();
  t.Field("ProjectName", &S::ProjectName);
  t.Field("CompanyName", &S::CompanyName);
  t.Field("PrivacyURL", &S::PrivacyURL);
  t.Field("LogsIsEnabled", &S::LogsIsEnabled);
  t.Field("GdprEnabled", &S::GdprEnabled);
  t.Field("IosAppId", &S::IosAppId);
  t.Field("IosBitcodeEnabled", &S::IosBitcodeEnabled);
  t.Field("OverrideTargetFrameRateIos", &S::OverrideTargetFrameRateIos);
  t.Field("TargetFrameRateIos", &S::TargetFrameRateIos);
  t.Field("OverrideTargetFrameRateAndroid", &S::OverrideTargetFrameRateAndroid);
  t.Field("TargetFrameRateAndroid", &S::TargetFrameRateAndroid);
  t.Field("PreloaderSceneEnabled", &S::PreloaderSceneEnabled);
  t.Field("PreloaderScenePath", &S::PreloaderScenePath);
  t.Field("MainScenePath", &S::MainScenePath);
  t.Field("PercentPerCohort", &S::PercentPerCohort);
  t.Field("Cohorts", &S::Cohorts);
  t.Field("FacebookInitOnAwake", &S::FacebookInitOnAwake);
  t.Field("AppsFlyerInitOnAwake", &S::AppsFlyerInitOnAwake);
  t.Field("AppsFlyerDevKey", &S::AppsFlyerDevKey);
  t.Field("IronSourceInitOnAwake", &S::IronSourceInitOnAwake);
  t.Field("IronSourceAndroidAppId", &S::IronSourceAndroidAppId);
  t.Field("IronSourceIosAppId", &S::IronSourceIosAppId);
  t.Field("IronSourceIsDebug", &S::IronSourceIsDebug);
  t.Field("IronSourceSKAdNetworkItems", &S::IronSourceSKAdNetworkItems);
  t.Field("Dev2DevEnabled", &S::Dev2DevEnabled);
  t.Field("Dev2DevDebugLogEnabled", &S::Dev2DevDebugLogEnabled);
  t.Field("Dev2DevIosKey", &S::Dev2DevIosKey);
  t.Field("Deo3AchAqoBerijw", &S::Dev2DevIosSecret);
  t.Field("Dev2DevAndroidKey", &S::Dev2DevAndroidKey);
  t.Field("Dev2DevAndroidSecret", &S::Dev2DevAndroidSecret);
  t.Field("GameAnalyticsInitOnStart", &S::GameAnalyticsInitOnStart);
  t.Field("GameAnalyticsABTestingEnabled", &S::GameAnalyticsABTestingEnabled);
  t.Field("AdMobIdAndroid", &S::AdMobIdAndroid);
  t.Field("AdMobIdIos", &S::AdMobIdIos);
  t.Field("BannerRetryFrequency", &S::BannerRetryFrequency);
  t.Field("InterstitialRetryFrequency", &S::InterstitialRetryFrequency);
  t.Field("FakeEditorAdsEnabled", &S::FakeEditorAdsEnabled);
  t.Field("ApplovinMaxSdkKey", &S::ApplovinMaxSdkKey);
  t.Field("ApplovinMaxIsDebug", &S::ApplovinMaxIsDebug);
  t.Field("ApplovinMaxRewardedAdUnitId", &S::ApplovinMaxRewardedAdUnitId);
  t.Field("ApplovinMaxInterstitialAdUnitId", &S::ApplovinMaxInterstitialAdUnitId);
  t.Field("ApplovinMaxBannerAdUnitId", &S::ApplovinMaxBannerAdUnitId);
  t.Field("AdjustInitOnAwake", &S::AdjustInitOnAwake);
  t.Field("AdjustAppTokenIos", &S::AdjustAppTokenIos);
  t.Field("AdjustAppTokenAndroid", &S::AdjustAppTokenAndroid);
  t.Field("TenjinInitOnAwake", &S::TenjinInitOnAwake);
  t.Field("TenjinApiKeyIos", &S::TenjinApiKeyIos);
  t.Field("TenjinApiKeyAndroid", &S::TenjinApiKeyAndroid);
  t.Field("Ios14Compatible", &S::Ios14Compatible);
  t.Method("CheckingSettings", &S::CheckingSettings);
}

}  // namespace Vantor::AppSDK
