/*
 * Binds the names used in configuration data to the members of CommonGameConfig, so a loaded
 * record fills them and a field left out keeps the default from its declaration. Describe first
 * registers the enumerations its fields use, then the base type, then one entry for each member.
 * The texts are the data's keys: renaming one cuts existing records off from that field.
 */
#include "core/CommonGameConfig.h"

namespace Vantor::Casual::SDK {

void CommonGameConfig::Describe(engine::TypeBuilder<CommonGameConfig>& t) {
  // The enumerations come before the fields because data writes their values by name, as in
  // "Coins" for GameCurrency. The call can be repeated without harm, so RegisterCoreTypes making
  // it as well does not matter.
  RegisterConfigEnums();
  Vantor::AppSDK::Services::Ads::RegisterAdsEnums();  // CurrentAdsProvider is named in data
  using C = CommonGameConfig;
  t.Base<engine::ScriptableObject>();
  // A new setting needs a line here as well as its declaration; without it the member stays at its
  // default whatever the data says.
  t.Field("GameCurrency", &C::GameCurrency);
  t.Field("CoinsForSmallCoin", &C::CoinsForSmallCoin);
  t.Field("CoinsForBigCoin", &C::CoinsForBigCoin);
  t.Field("CoinsForAdsMultiplier", &C::CoinsForAdsMultiplier);
  t.Field("CoinsFromAds", &C::CoinsFromAds);
  t.Field("GameHasScore", &C::GameHasScore);
  t.Field("ScorePerAction", &C::ScorePerAction);
  t.Field("ScorePerSpecialAction", &C::ScorePerSpecialAction);
  t.Field("GameHasSkins", &C::GameHasSkins);
  t.Field("SkinCost", &C::SkinCost);
  t.Field("SkinAdditionalCostPerSkinCount", &C::SkinAdditionalCostPerSkinCount);
  t.Field("SkinMaxCost", &C::SkinMaxCost);
  t.Field("RateAppAfterLevel", &C::RateAppAfterLevel);
  t.Field("MinPercentForAccumulation", &C::MinPercentForAccumulation);
  t.Field("MaxPercentForAccumulation", &C::MaxPercentForAccumulation);
  t.Field("AdsChestsMechanicEnabled", &C::AdsChestsMechanicEnabled);
  t.Field("ShowAdsChestsEveryLevels", &C::ShowAdsChestsEveryLevels);
  t.Field("CurrentAdsProvider", &C::CurrentAdsProvider);
  t.Field("InterstitialsEnabled", &C::InterstitialsEnabled);
  t.Field("InterstitialsFrequencyInLevels", &C::InterstitialsFrequencyInLevels);
  t.Field("DelayInSecondsBeforeFirstInterstitialAd", &C::DelayInSecondsBeforeFirstInterstitialAd);
  t.Field("DelayInSecondsBetweenInterstitialAds", &C::DelayInSecondsBetweenInterstitialAds);
  t.Field("LoseAdsMechanic", &C::LoseAdsMechanic);
  t.Field("WinAdsMechanic", &C::WinAdsMechanic);
  t.Field("UseSecondarySlotForAccumulatedSkins", &C::UseSecondarySlotForAccumulatedSkins);
  t.Field("InAppsEnabled", &C::InAppsEnabled);
  t.Field("ShowSettingsButton", &C::ShowSettingsButton);
  t.Field("VibrationSettings", &C::VibrationSettings);
  t.Field("SoundsSettings", &C::SoundsSettings);
  t.Field("MusicSettings", &C::MusicSettings);
  t.Field("ShowVibrationSwitcher", &C::ShowVibrationSwitcher);
  t.Field("RateAppActive", &C::RateAppActive);
  t.Field("ResetPlayerInstance", &C::ResetPlayerInstance);
  t.Field("GameProgressIndicator", &C::GameProgressIndicator);
  t.Field("EnvironmentTemplatesEnabled", &C::EnvironmentTemplatesEnabled);
}

}  // namespace Vantor::Casual::SDK
