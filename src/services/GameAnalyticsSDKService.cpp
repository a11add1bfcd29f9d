/*
 * Answers remote-configuration lookups from a source function held in the current Runtime's
 * statics, so a source counts only for the runtime it was installed in. The reporting operations
 * have empty bodies and leave that state untouched.
 */
#include "services/GameAnalyticsSDKService.h"

#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Services {

namespace {
struct GameAnalyticsState {
  GameAnalyticsSDKService::RemoteConfigSource source;
  bool _gameAnalyticsSdkIsInit = false;
  bool _needSendCustomGDPREventAfterInit = false;
};
GameAnalyticsState& GameAnalyticsStatics() { return engine::Runtime::Current().Statics<GameAnalyticsState>(); }
}  // namespace

// Replaces whatever source was installed before; lookups made earlier are not repeated.
void GameAnalyticsSDKService::SetRemoteConfigSource(RemoteConfigSource source) { GameAnalyticsStatics().source = std::move(source); }

std::string GameAnalyticsSDKService::GetRemoteConfigsValueAsString(const std::string& key,
                                                                   const std::string& defaultValue) {
  GameAnalyticsState& s = GameAnalyticsStatics();
  if (!s.source) return {};
  std::optional<std::string> value = s.source(key);
  // Only a missing value gives way to the default. A source that answers with an empty text has
  // that empty text returned.
  return value ? *value : defaultValue;
}

// The callback is dropped without being called, so work that waits for it does not start from
// here.
void GameAnalyticsSDKService::Initialize(std::function<void()> remoteConfigCallback) {}
void GameAnalyticsSDKService::SendStartLevel(const std::string& level) {}
void GameAnalyticsSDKService::SendFinishLevel(const std::string& level, int score, bool success,
                                              const std::string& reason) {}
void GameAnalyticsSDKService::SendPlayerCohortToAnalytics(const std::string& cohort) {}
void GameAnalyticsSDKService::SetConsent(bool consent) {}
void GameAnalyticsSDKService::AdShow(Ads::AdsType, Ads::AdsPlacement, const std::string&) {}
void GameAnalyticsSDKService::AdClick(Ads::AdsType, Ads::AdsPlacement, const std::string&) {}
void GameAnalyticsSDKService::AdFailed(Ads::AdsType, Ads::AdsPlacement, const std::string&) {}

}  // namespace Vantor::AppSDK::Services
