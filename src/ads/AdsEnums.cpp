#include "ads/AdsEnums.h"

#include <array>
#include <utility>

#include "engine/reflect/EnumNames.h"
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {


constexpr std::array<const char*, 3> kAdsType{"rewarded", "interstitial", "banner"};
constexpr std::array<const char*, 10> kPlacement{"none",  "after_level", "skip_or_revive", "coins",
                                                 "mult_finish_reward", "color", "keys", "ads_chests",
                                                 "skin",  "banner"};
constexpr std::array<const char*, 7> kStatus{"success", "not_available", "start",   "fail",
                                             "watched", "clicked",       "canceled"};
constexpr std::array<const char*, 3> kEventType{"availability", "started", "watched"};
constexpr std::array<const char*, 5> kProvider{"NoAds", "IronSource", "MoPub", "Zolmar", "ApplovinMax"};


}  // namespace

std::string ToString(AdsType value) { return engine::NameIn(kAdsType, value); }
std::string ToString(AdsPlacement value) { return engine::NameIn(kPlacement, value); }
std::string ToString(AdsStatus value) { return engine::NameIn(kStatus, value); }
std::string ToString(AdsEventType value) { return engine::NameIn(kEventType, value); }
std::string ToString(AdsProvider value) { return engine::NameIn(kProvider, value); }

void RegisterAdsEnums() {
  engine::RegisterEnumNames<AdsType>("AdsType", kAdsType);
  engine::RegisterEnumNames<AdsPlacement>("AdsPlacement", kPlacement);
  engine::RegisterEnumNames<AdsStatus>("AdsStatus", kStatus);
  engine::RegisterEnumNames<AdsEventType>("AdsEventType", kEventType);
  engine::RegisterEnumNames<AdsProvider>("AdsProvider", kProvider);
}

}  // namespace Vantor::AppSDK::Services::Ads
