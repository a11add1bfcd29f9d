#pragma once
// The AppMetrica wrapper. AppMetrica is not connected in this build: every
// operation returns at once, and the ad-event subscription subscribes nothing.
#include <exception>
#include <string>

#include "ads/AdsEventParams.h"
#include "core/ObjectMap.h"
#include "services/AnalyticsEnums.h"
#include "services/LevelInfo.h"
#include "services/SkinInfo.h"

namespace Vantor::AppSDK::Services::GameAnalytics {

class YandexAppMetricaService {
 public:
  static void SetConsent(bool value) {}
  static void LogException(const std::exception& exception) {}
  static void SendStartLevel(const LevelInfo& levelInfo) {}
  static void SendFinishLevel(const LevelInfo& levelInfo, LevelResult levelResult, int time, int progress) {}
  static void SendCustomEvent(const std::string& eventName, const Core::ObjectMap& fields, bool sendEventsBuffer) {}
  static void SubscribeObAdsEvents() {}
  static void OnAdsAvailableEvent(const Ads::AdsEventParams& params) {}
  static void OnAdsStartedEvent(const Ads::AdsEventParams& params) {}
  static void OnAdsWatchEvent(const Ads::AdsEventParams& params) {}
  static void SendABTest(AbTestActionType action, const std::string& cohort) {}
  static void SendSkinUnlock(const SkinInfo& skinInfo) {}
};

}  // namespace Vantor::AppSDK::Services::GameAnalytics
