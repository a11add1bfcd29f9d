#pragma once
// What the ads facade asks the game on every call. The game manager binds it
// when it takes its cohort (the active CommonGameConfig and its in-memory no-ads
// copy); until then the facade answers with the unbound values below.
#include <functional>

#include "ads/AdsEnums.h"

namespace Vantor::AppSDK::Services::Ads {

struct AdsGameBinding {
  /// The active configuration's CurrentAdsProvider. Unbound: NoAds.
  std::function<AdsProvider()> GetCurrentAdsProvider;
  /// GameManager.NoAds. Unbound: the stored no-ads flag.
  std::function<bool()> NoAds;
  /// The active configuration's InterstitialsEnabled. Unbound: true (the configuration's default).
  std::function<bool()> InterstitialsEnabled;
  /// The active configuration's InterstitialsFrequencyInLevels. Unbound: 3 (the configuration's default).
  std::function<int()> InterstitialsFrequencyInLevels;
};

}  // namespace Vantor::AppSDK::Services::Ads
