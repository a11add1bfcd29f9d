#pragma once
// The GameAnalytics wrapper, also the remote-configuration source of the cohort
// choice. GameAnalytics itself is not connected in this build: its reports go
// nowhere and the remote configuration answers the empty text for every key,
// unless a remote source has been set (a future binding, or a test).
#include <functional>
#include <optional>
#include <string>

#include "ads/AdsEnums.h"

namespace Vantor::AppSDK::Services {

class GameAnalyticsSDKService {
 public:
  static constexpr const char* GA_OBJECT_NAME = "GameAnalytics";

  /// Answers a key's remote value, or nothing when the remote side has none.
  using RemoteConfigSource = std::function<std::optional<std::string>(const std::string& key)>;
  /// Installs the remote-configuration source for this run; an empty function removes it.
  static void SetRemoteConfigSource(RemoteConfigSource source);

  /// Without a source: the empty text, whatever the key and default. With one: its
  /// value for `key`, or `defaultValue` when it has none.
  static std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue);

  // Not connected in this build: each returns at once.
  static void Initialize(std::function<void()> remoteConfigCallback);
  static void SendStartLevel(const std::string& level);
  static void SendFinishLevel(const std::string& level, int score, bool success, const std::string& reason);
  static void SendPlayerCohortToAnalytics(const std::string& cohort);
  static void SetConsent(bool consent);
  static void AdShow(Ads::AdsType adsType, Ads::AdsPlacement placement, const std::string& adsSdk);
  static void AdClick(Ads::AdsType adsType, Ads::AdsPlacement placement, const std::string& adsSdk);
  static void AdFailed(Ads::AdsType adsType, Ads::AdsPlacement placement, const std::string& adsSdk);
};

}  // namespace Vantor::AppSDK::Services
