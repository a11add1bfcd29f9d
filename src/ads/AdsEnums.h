#pragma once
// The ads vocabulary. Values are stored as 32-bit integers; the text form of a
// value is its name exactly as written here, and analytics records carry it.
#include <cstdint>
#include <string>

namespace Vantor::AppSDK::Services::Ads {

enum class AdsType : int32_t { rewarded = 0, interstitial = 1, banner = 2 };

enum class AdsPlacement : int32_t {
  none = 0,
  after_level = 1,
  skip_or_revive = 2,
  coins = 3,
  mult_finish_reward = 4,
  color = 5,
  keys = 6,
  ads_chests = 7,
  skin = 8,
  banner = 9,
};

enum class AdsStatus : int32_t {
  success = 0,
  not_available = 1,
  start = 2,
  fail = 3,
  watched = 4,
  clicked = 5,
  canceled = 6,
};

enum class AdsEventType : int32_t { availability = 0, started = 1, watched = 2 };

/// NoAds: the cohort runs without any ad mechanic. A value outside the list behaves as NoAds.
enum class AdsProvider : int32_t { NoAds = 0, IronSource = 1, MoPub = 2, Zolmar = 3, ApplovinMax = 4 };

// Text forms; a value outside its enumeration gives its number.
std::string ToString(AdsType value);
std::string ToString(AdsPlacement value);
std::string ToString(AdsStatus value);
std::string ToString(AdsEventType value);
std::string ToString(AdsProvider value);

/// Registers the names above, so data may name the values.
void RegisterAdsEnums();

}  // namespace Vantor::AppSDK::Services::Ads
