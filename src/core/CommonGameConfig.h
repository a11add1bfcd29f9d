#pragma once
// A cohort's basic game settings: currency, economy, ads, settings switches and
// features. Read-only at run time; the defaults are those of a config written
// without values.
#include "ads/AdsEnums.h"
#include "core/ConfigEnums.h"
#include "engine/assets/ScriptableObject.h"

namespace Vantor::Casual::SDK {

class CommonGameConfig : public engine::ScriptableObject {
 public:
  using AdsProvider = Vantor::AppSDK::Services::Ads::AdsProvider;
  static void Describe(engine::TypeBuilder<CommonGameConfig>& t);

  CurrencyTypeEnum GameCurrency = CurrencyTypeEnum::NoCurrency;     // = NoCurrency
  int CoinsForSmallCoin = 2;                                        // = 2
  int CoinsForBigCoin = 20;                                         // = 20
  int CoinsForAdsMultiplier = 3;                                    // = 3, level coins and ad-claimed daily coins
  int CoinsFromAds = 100;                                           // = 100, the free-coins ad
  bool GameHasScore = true;                                         // = true
  int ScorePerAction = 1;                                           // = 1
  int ScorePerSpecialAction = 5;                                    // = 5
  bool GameHasSkins = false;                                        // = false
  int SkinCost = 100;                                               // = 100, the first common skin
  int SkinAdditionalCostPerSkinCount = 100;                         // = 100, per common skin owned beyond the first
  int SkinMaxCost = 600;                                            // = 600
  int RateAppAfterLevel = 3;                                        // = 3, rate window on moving to this + 1
  int MinPercentForAccumulation = 7;                                // = 7
  int MaxPercentForAccumulation = 17;                               // = 17, inclusive
  bool AdsChestsMechanicEnabled = false;                            // = false
  int ShowAdsChestsEveryLevels = 3;                                 // = 3
  AdsProvider CurrentAdsProvider = AdsProvider::NoAds;              // = NoAds: no ad mechanic at all
  bool InterstitialsEnabled = true;                                 // = true
  int InterstitialsFrequencyInLevels = 3;                           // = 3
  int DelayInSecondsBeforeFirstInterstitialAd = 30;                 // = 30
  int DelayInSecondsBetweenInterstitialAds = 30;                    // = 30
  LoseAdsMechanicType LoseAdsMechanic = LoseAdsMechanicType::None;  // = None
  WinAdsMechanicType WinAdsMechanic = WinAdsMechanicType::None;     // = None
  bool UseSecondarySlotForAccumulatedSkins = false;                 // = false
  bool InAppsEnabled = true;                                        // = true
  bool ShowSettingsButton = true;                                   // = true
  bool VibrationSettings = true;                                    // = true
  bool SoundsSettings = false;                                      // = false
  bool MusicSettings = false;                                       // = false
  bool ShowVibrationSwitcher = true;                                // = true
  bool RateAppActive = false;                                       // = false
  bool ResetPlayerInstance = false;                                 // = false: reset the player in place
  ProgressTypeEnum GameProgressIndicator = ProgressTypeEnum::None;  // = None
  bool EnvironmentTemplatesEnabled = false;                         // = false
};

}  // namespace Vantor::Casual::SDK
