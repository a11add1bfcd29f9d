/*
 * Holds one name table per ads enumeration and uses it twice: to turn a value into text and to
 * register (name, value) pairs for data. A name's position in its table is taken as its value, so
 * the tables must keep the order and numbering of the enumerations in the header.
 */
#include "ads/AdsEnums.h"

#include <array>
#include <utility>

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {

// Works on the signed number, so a negative value is caught before it becomes an index: in
// kAdsType 1 gives "interstitial", while 3 gives "3" and -1 gives "-1".
template <class E, size_t N>
std::string NameIn(const std::array<const char*, N>& names, E value) {
  auto n = static_cast<int32_t>(value);
  if (n >= 0 && static_cast<size_t>(n) < N) return names[static_cast<size_t>(n)];
  return std::to_string(n);
}

constexpr std::array<const char*, 3> kAdsType{"rewarded", "interstitial", "banner"};
constexpr std::array<const char*, 10> kPlacement{"none",  "after_level", "skip_or_revive", "coins",
                                                 "mult_finish_reward", "color", "keys", "ads_chests",
                                                 "skin",  "banner"};
constexpr std::array<const char*, 7> kStatus{"success", "not_available", "start",   "fail",
                                             "watched", "clicked",       "canceled"};
constexpr std::array<const char*, 3> kEventType{"availability", "started", "watched"};
constexpr std::array<const char*, 5> kProvider{"NoAds", "IronSource", "MoPub", "Zolmar", "ApplovinMax"};

// The registry wants (name, value) pairs; built from the same name tables.
template <class E, size_t N>
void Register(const char* typeName, const std::array<const char*, N>& names) {
  engine::EnumInfo& info = engine::TypeRegistry::Instance().AddEnum(typeid(E), typeName);
  // AdsEventParams::Describe also calls RegisterAdsEnums, so registration can be asked for more
  // than once; a record that already has values is left alone, or its names would be appended
  // again.
  if (!info.values.empty()) return;
  for (size_t i = 0; i < N; ++i) info.values.emplace_back(names[i], static_cast<int64_t>(i));
}

}  // namespace

std::string ToString(AdsType value) { return NameIn(kAdsType, value); }
std::string ToString(AdsPlacement value) { return NameIn(kPlacement, value); }
std::string ToString(AdsStatus value) { return NameIn(kStatus, value); }
std::string ToString(AdsEventType value) { return NameIn(kEventType, value); }
std::string ToString(AdsProvider value) { return NameIn(kProvider, value); }

void RegisterAdsEnums() {
  Register<AdsType>("AdsType", kAdsType);
  Register<AdsPlacement>("AdsPlacement", kPlacement);
  Register<AdsStatus>("AdsStatus", kStatus);
  Register<AdsEventType>("AdsEventType", kEventType);
  Register<AdsProvider>("AdsProvider", kProvider);
}

}  // namespace Vantor::AppSDK::Services::Ads
