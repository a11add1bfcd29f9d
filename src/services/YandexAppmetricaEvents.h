#pragma once
// Event and parameter names prepared for AppMetrica. Their parameter sets are
// LevelInfo's start and finish maps, SkinInfo's map and AdsEventParams' map; the
// A/B event carries "action" and "ab_group_name".
namespace Vantor::AppSDK::Services::GameAnalytics {

struct YandexAppmetricaEvents {
  static constexpr const char* LEVEL_START = "level_start";
  static constexpr const char* LEVEL_FINISH = "level_finish";
  static constexpr const char* VIDEO_ADS_AVAILABLE = "video_ads_available";
  static constexpr const char* VIDEO_ADS_STARTED = "video_ads_started";
  static constexpr const char* VIDEO_ADS_WATCH = "video_ads_watch";
  static constexpr const char* AB_GROUP_EVENT = "ab_group";
  static constexpr const char* AB_GROUP_EVENT_ACTION_PARAM = "action";
  static constexpr const char* AB_GROUP_EVENT_AB_GROUP_NAME_PARAM = "ab_group_name";
  static constexpr const char* AB_GROUP_PARAM = "ab_group";
  static constexpr const char* SKIN_UNLOCK = "skin_unlock";
};

}  // namespace Vantor::AppSDK::Services::GameAnalytics
