// The economy of GameManager: coins, keys, score, the accumulation bar, daily
// rewards and skin ownership. Every change of a saved value is stored at once.
#include <algorithm>

#include <fmt/format.h>

#include "ads/VantorAdsManager.h"
#include "core/GameManager.h"
#include "core/Saturating.h"
#include "engine/loop/Routine.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "gui/GuiController.h"
#include "feedback/VibrationController.h"
#include "gui/ParticleController.h"
#include "services/VantorAnalytics.h"
#include "skins/SkinsController.h"
#include "skins/mechanics/AdsChestsController.h"
#include "skins/mechanics/PrizeMachineController.h"

namespace Vantor::Casual::SDK {

using engine::Log;
using engine::PlayerPrefs;
using Vantor::AppSDK::Services::VantorAnalytics;
namespace Ads = Vantor::AppSDK::Services::Ads;

// ---- Coins ------------------------------------------------------------------------

void GameManager::IncreaseCoins(bool BigCoin) {
  // Both amounts come from the active cohort's config, and the int overload does the rest, so its
  // GameOver test covers this one too.
  const CommonGameConfig& config = ActiveConfig();
  IncreaseCoins(BigCoin ? config.CoinsForBigCoin : config.CoinsForSmallCoin);
}

// Adds to the level's own counter, not to the saved balance: these coins reach CoinsCount when
// SaveCollectedCoins banks them, and NextLevel drops whatever is left. Nothing counts once
// GameOver is set, so a pick-up touched after the end changes no total and gives no feedback.
void GameManager::IncreaseCoins(int amount) {
  if (GameOver) return;
  CurrentCoinsCollected = SaturatingAdd(CurrentCoinsCollected, amount);
  RefreshCoins();
  if (VibrationController* vibration = VibrationController::Instance()) vibration->VibrateCollect();
  if (ParticleController* particles = ParticleController::Instance()) particles->PlayCoinsCollectedOnPlayer();
}

// Counts the coins up one at a time so the number on screen climbs with the effect. currentCoins
// picks the target: true raises the level's counter, false the saved balance. It writes no prefs
// itself, so the caller must have stored the final balance beforehand.
engine::Routine GameManager::IncreaseCoinsAnimatedRoutine(int coinsAmount, float delayBefore, float delayStep,
                                                          bool currentCoins) {
  co_await engine::WaitForSeconds(delayBefore);
  for (int i = 0; i < coinsAmount; ++i) {
    int& counter = currentCoins ? CurrentCoinsCollected : CoinsCount;
    counter = SaturatingAdd(counter, 1);
    // The balance gains one and the pending count loses one in the same step, so their sum, which
    // SaveCoins stores, stays put. With 100 coins and 10 on the way the stored value is 110; after
    // four steps it is 104 + 6, still 110.
    if (!currentCoins && _coinsOnTheirWay > 0) --_coinsOnTheirWay;
    RefreshCoins();
    co_await engine::WaitForSeconds(delayStep);
  }
  RefreshCoins();
}

void GameManager::IncreaseCoinsAndSave(int coinsAmount) {
  CoinsCount = SaturatingAdd(CoinsCount, coinsAmount);
  RefreshCoins();
  SaveCoins();
}

// Same as the overload above, plus the coin effect started from effectTransform. The balance jumps
// at once here; IncreaseCoinsAndSaveDelayed is the variant that counts up.
void GameManager::IncreaseCoinsAndSave(int coinsAmount, engine::Transform* effectTransform) {
  CoinsCount = SaturatingAdd(CoinsCount, coinsAmount);
  RefreshCoins();
  if (GuiController* gui = Gui.Get()) gui->PlayCoinsEffect(effectTransform);
  SaveCoins();
}

// Feeds the level's counter, so nothing is stored: a kill during the count loses only coins that
// were not banked yet. Without a GUI both delays are 0.
void GameManager::IncreaseCoinsDelayed(int coinsAmount, glm::vec2 effectScreenPosition) {
  GuiController* gui = Gui.Get();
  if (gui) gui->PlayCoinsEffectAtScreen(effectScreenPosition);
  const float before = gui ? gui->DelayBeforeIncreaseCoins() : 0.f;
  const float summary = gui ? gui->SummaryDelayForIncreaseCoins() : 0.f;
  // Also guards the division in the next line. The whole count takes the summary time whatever the
  // amount: 2 seconds for 10 coins gives a step of 0.2 seconds.
  if (coinsAmount <= 0) return;
  StartRoutine(IncreaseCoinsAnimatedRoutine(coinsAmount, before, summary / static_cast<float>(coinsAmount), true));
}

void GameManager::IncreaseCoinsAndSaveDelayed(int coinsAmount, engine::Transform* effectTransform) {
  // The balance is stored first, so a kill while the counter still rises loses nothing.
  if (coinsAmount > 0) _coinsOnTheirWay = SaturatingAdd(_coinsOnTheirWay, coinsAmount);
  PlayerPrefs::SetInt(COINS_KEY, SaturatingAdd(SaturatingAdd(CoinsCount, _coinsOnTheirWay), std::min(coinsAmount, 0)));
  GuiController* gui = Gui.Get();
  if (gui) gui->PlayCoinsEffect(effectTransform);
  const float before = gui ? gui->DelayBeforeIncreaseCoins() : 0.f;
  const float summary = gui ? gui->SummaryDelayForIncreaseCoins() : 0.f;
  if (coinsAmount <= 0) return;
  StartRoutine(IncreaseCoinsAnimatedRoutine(coinsAmount, before, summary / static_cast<float>(coinsAmount), false));
}

// Stores the balance with the coins still being counted in. Writing CoinsCount alone during a
// running count would cut the stored value back to what the screen shows at that moment.
void GameManager::SaveCoins() const { PlayerPrefs::SetInt(COINS_KEY, SaturatingAdd(CoinsCount, _coinsOnTheirWay)); }

void GameManager::RefreshCoins() const {
  if (GuiController* gui = Gui.Get()) gui->UpdateCoins(false);
}

void GameManager::RefreshKeys() const {
  if (GuiController* gui = Gui.Get()) gui->UpdateKeys();
}

void GameManager::GetFreeCoins() { IncreaseCoinsAndSave(ActiveConfig().CoinsFromAds); }

// Saturates instead of wrapping, so a huge multiplier cannot turn the reward negative.
int GameManager::GetMultipliedCurrentCoinsCount() const {
  return SaturatingMul(CurrentCoinsCollected, ActiveConfig().CoinsForAdsMultiplier);
}

// Banks the level's coins, multiplied or plain. The multiplied amount is worked out from
// CurrentCoinsCollected, so the counter may be cleared only afterwards; clearing it also makes a
// second call add nothing.
void GameManager::SaveCollectedCoins(bool multiplied) {
  CoinsCount = SaturatingAdd(CoinsCount, multiplied ? GetMultipliedCurrentCoinsCount() : CurrentCoinsCollected);
  CurrentCoinsCollected = 0;
  RefreshCoins();
  SaveCoins();
}

// ---- Keys -------------------------------------------------------------------------------

void GameManager::IncreaseKeys() {
  if (GameOver) return;
  // The cap looks at this level's keys alone; SaveCollectedKeys caps the total with those already
  // owned.
  if (CurrentKeysCollected < ActivePrizeMachinePreset().MaxKeysCount) ++CurrentKeysCollected;
  // Also at the cap: the pick-up is still felt.
  RefreshKeys();
  if (VibrationController* vibration = VibrationController::Instance()) vibration->VibrateCollect();
  if (ParticleController* particles = ParticleController::Instance()) particles->PlayKeysCollectedOnPlayer();
}

void GameManager::SaveCollectedKeys() {
  // Keys above the maximum are lost, not carried over: 2 owned plus 2 collected with a maximum of
  // 3 gives 3.
  KeysCount = std::min(SaturatingAdd(KeysCount, CurrentKeysCollected), ActivePrizeMachinePreset().MaxKeysCount);
  CurrentKeysCollected = 0;
  RefreshKeys();
  PlayerPrefs::SetInt(KEYS_KEY, KeysCount);
}

void GameManager::DecreaseKeys() {
  KeysCount = SaturatingAdd(KeysCount, -1);
  // Spending a key with none left is a caller's mistake; it is logged and the count goes back to
  // 0, so a negative number is never stored.
  if (KeysCount < 0) {
    Log::Error("Keys decreasing failed: result value is less than zero");
    KeysCount = 0;
  }
  RefreshKeys();
  PlayerPrefs::SetInt(KEYS_KEY, KeysCount);
}

// Takes one of the keys granted by OnKeysRewardedSuccess. Unlike KeysCount, this count is not
// written to PlayerPrefs here.
void GameManager::DecreaseAdsKeys() {
  AdsKeysCount = SaturatingAdd(AdsKeysCount, -1);
  if (AdsKeysCount < 0) {
    Log::Error("AdsKeys decreasing failed: result value is less than zero");
    AdsKeysCount = 0;
  }
}

void GameManager::ShowKeysRewarded() {
  // The callback captures nothing and looks the manager up when it runs, because the ad may end
  // after this object is gone.
  Ads::VantorAdsManager::ShowRewarded(
      [] {
        if (InstanceExist()) Instance()->OnKeysRewardedSuccess();
      },
      Ads::AdsPlacement::keys, {});
}

void GameManager::OnKeysRewardedSuccess() {
  // The rewarded ad hands out a full set of ad keys, and the level's own keys are dropped. Both
  // counts are set before the prize machine hears of the success, so it finds them ready.
  CurrentKeysCollected = 0;
  AdsKeysCount = ActivePrizeMachinePreset().MaxKeysCount;
  if (auto* prizeMachine = Mechanics::PrizeMachineController::Instance()) prizeMachine->OnRewardedSuccess();
  VantorAnalytics::AdShow(Ads::AdsType::rewarded, Ads::AdsPlacement::keys, "undefined");
}

void GameManager::ShowAdsChestsRewarded() {
  Ads::VantorAdsManager::ShowRewarded(
      [] {
        if (InstanceExist()) Instance()->OnAdsChestsRewardedSuccess();
      },
      Ads::AdsPlacement::ads_chests,
      // Not watched: the chests window offers its way out again (its ad button hid it).
      [] {
        if (auto* chests = Mechanics::AdsChestsController::Instance()) chests->OnRewardedDismissed();
      });
}

void GameManager::OnAdsChestsRewardedSuccess() {
  if (auto* chests = Mechanics::AdsChestsController::Instance()) chests->OnRewardedSuccess();
  VantorAnalytics::AdShow(Ads::AdsType::rewarded, Ads::AdsPlacement::ads_chests, "undefined");
}

// ---- Score -----------------------------------------------------------------------------

void GameManager::IncreaseScore(bool SpecialAction) {
  if (GameOver) return;
  // Picks the configured income and leaves the adding to the int overload, which also tells the
  // GUI.
  const CommonGameConfig& config = ActiveConfig();
  IncreaseScore(SpecialAction ? config.ScorePerSpecialAction : config.ScorePerAction);
}

void GameManager::IncreaseScore(int income) {
  if (GameOver) return;
  CurrentScore = SaturatingAdd(CurrentScore, income);
  // The GUI gets the gain, not the new total.
  if (GuiController* gui = Gui.Get()) gui->UpdateScore(income);
}

// ---- Accumulation -------------------------------------------------------------------------

int GameManager::AccumulatePoints() {
  // Adds a random percentage to the bar and returns the new value, 0 to 100 when it starts from
  // there. With a configured range of 10 to 20 the call is Range(10, 21), so 20 can be drawn; from
  // 95 a gain of 20 stops at 100.
  const CommonGameConfig& config = ActiveConfig();
  // Range's upper bound is excluded; the configured maximum is not.
  const int gain = engine::Random::Current().Range(config.MinPercentForAccumulation,
                                                   SaturatingAdd(config.MaxPercentForAccumulation, 1));
  CurrentAccumulationProgress = std::min(SaturatingAdd(CurrentAccumulationProgress, gain), 100);
  PlayerPrefs::SetInt(ACCUMULATION_PROGRESS_KEY, CurrentAccumulationProgress);
  return CurrentAccumulationProgress;
}

// Gives out the skin a filled bar has earned and empties the bar. If the skin is owned already,
// UnlockSkin logs it and returns, but the secondary slot is still set and the progress still goes
// to 0.
void GameManager::UnlockAccumulatedSkin(int skinIndex) {
  UnlockSkin(skinIndex, true);
  if (ActiveConfig().UseSecondarySlotForAccumulatedSkins) {
    SecondarySkin = skinIndex;
    PlayerPrefs::SetInt(SECONDARY_SKIN_KEY, SecondarySkin);
  }
  ResetAccumulationProgress();
}

void GameManager::ResetAccumulationProgress() {
  CurrentAccumulationProgress = 0;
  PlayerPrefs::SetInt(ACCUMULATION_PROGRESS_KEY, 0);
}

// ---- Daily rewards --------------------------------------------------------------------------

bool GameManager::IsDailyRewardAvailable() const {
  // A reward is due a full day after the last claim, not at midnight: claimed at 18:00, the next
  // one comes at 18:00 the day after.
  const DateTime now = DateTime::Now();
  // A last claim later than now means the device clock was set back; waiting for the
  // clock to pass that claim again could lock the rewards for days, so it counts as due.
  return LastDailyReward > now || LastDailyReward.AddDays(1) <= now;
}

void GameManager::GetDailyReward(bool multiplied) {
  // Checked again here, so a second tap on the claim button pays nothing: the first claim has
  // already moved LastDailyReward to now.
  if (!IsDailyRewardAvailable()) return;
  if (DailyRewards.empty()) {
    Log::Error("GameManager: a daily reward was claimed but the daily reward list is empty");
    return;
  }
  const int n = GetTotalDailyRewards();
  // CurrentDay keeps growing while d wraps. With 7 rewards, day 3 gives entry 2 and day 8 gives
  // entry 0 again. The index needs n to be above 0 and no larger than the list.
  const int d = (CurrentDay - 1) % n;  // CurrentDay >= 1
  const DailyRewardEntity& entry = DailyRewards[static_cast<size_t>(d)];
  // CurrentDay equals d + 1 only in the first cycle: on day 3 of 7, 3 <= 3 holds; on day 10, d is
  // 2 again and 10 <= 3 fails. From then on a skin entry pays AlternativeValue in coins, as its
  // skin was given before. The multiplier touches coins only.
  if (entry.isSkin && CurrentDay <= d + 1) {
    UnlockSkin(entry.Value, false);  // first pass through the cycle
  } else {
    int coins = entry.isSkin ? entry.AlternativeValue : entry.Value;
    if (multiplied) coins = SaturatingMul(coins, ActiveConfig().CoinsForAdsMultiplier);
    CoinsCount = SaturatingAdd(CoinsCount, coins);
    SaveCoins();
    RefreshCoins();
  }
  // The day moves on after the reward is given, since the choice above reads it.
  CurrentDay = SaturatingAdd(CurrentDay, 1);
  PlayerPrefs::SetInt(CURRENT_DAY_KEY, CurrentDay);
  LastDailyReward = DateTime::Now();
  PlayerPrefs::SetString(LAST_DAILY_REWARD_KEY, LastDailyReward.ToString());
}

// ---- Prize machine and ads chests ------------------------------------------------------------

bool GameManager::CanShowPrizeMachine() {
  // More than a question: when the answer is true, the level's keys have been banked, so the
  // window works with the full KeysCount. On false they stay in CurrentKeysCollected.
  const CommonGameConfig& config = ActiveConfig();
  if (config.GameCurrency != CurrencyTypeEnum::CoinsAndKeys || config.CurrentAdsProvider == AdsProvider::NoAds)
    return false;
  // Owned and freshly collected keys count together: 1 owned and 2 collected pass a minimum of 3.
  if (SaturatingAdd(CurrentKeysCollected, KeysCount) < ActivePrizeMachinePreset().MinimalKeysForShowWindow)
    return false;
  SaveCollectedKeys();
  return true;
}

bool GameManager::CanShowAdsChests() const {
  const CommonGameConfig& config = ActiveConfig();
  // A period of 0 or less would divide by zero; such a cohort never offers the chests.
  if (!config.AdsChestsMechanicEnabled || config.ShowAdsChestsEveryLevels <= 0 || !AdsIsAvailable()) return false;
  // With a period of 3 the chests come at levels 3, 6 and 9. Level 0 is ruled out because 0 % 3 is
  // 0 as well. SaveLevelAndScore has raised CurrentLevel by the time a win is stored, so after
  // winning level 2 the test sees 3.
  return CurrentLevel != 0 && CurrentLevel % config.ShowAdsChestsEveryLevels == 0;
}

void GameManager::PrizeMachineWasClosed() {
  RefreshKeys();
  if (GuiController* gui = Gui.Get()) {
    gui->ShowCoinsForced(false, false);
    gui->ActionsAfterComplete();
  }
}

void GameManager::AdsChestsWasClosed() {
  if (GuiController* gui = Gui.Get()) gui->ShowPrizeMachineOrDone();
}

// ---- Skins ---------------------------------------------------------------------------------

namespace {
// Lists the indices of the common skins in catalogue order. Without a SkinsController the list is
// empty, so no skin counts as locked and the unlocked count falls back to 1.
std::vector<int> CatalogueCommonSkins() {
  std::vector<int> out;
  if (SkinsController* skins = SkinsController::Instance())
    for (const Skin& s : skins->GetSkins(SkinUniqueness::Common)) out.push_back(s.Index);
  return out;
}
}  // namespace

int GameManager::GetCountUnlockedCommonSkins() const {
  int count = 0;
  for (int index : CatalogueCommonSkins())
    if (IsSkinUnlocked(index)) ++count;
  // At least 1, so that owned - 1 in GetCurrentSkinCost never drops below 0 and lowers the price.
  return std::max(count, 1);
}

int GameManager::GetCurrentSkinCost(bool elite) const {
  if (elite) return EliteSkinCost;
  const CommonGameConfig& config = ActiveConfig();
  const int owned = GetCountUnlockedCommonSkins();
  // The first owned skin adds nothing, each further one adds the step. With a base of 100, a step
  // of 50 and 3 owned, the price is 100 + 50 * 2 = 200, unless SkinMaxCost is lower.
  return std::min(config.SkinMaxCost,
                  SaturatingAdd(config.SkinCost, SaturatingMul(config.SkinAdditionalCostPerSkinCount, owned - 1)));
}

std::vector<int> GameManager::GetLockedCommonSkins() const {
  std::vector<int> locked;
  for (int index : CatalogueCommonSkins())
    if (!IsSkinUnlocked(index)) locked.push_back(index);
  return locked;
}

// Takes the price and nothing else; the caller has to unlock a skin after true. On false the
// balance is untouched, and the GUI gets UpdateCoins(true) instead of the usual false.
bool GameManager::BuySkin(bool elite) {
  const int price = GetCurrentSkinCost(elite);
  if (CoinsCount < price) {
    if (GuiController* gui = Gui.Get()) gui->UpdateCoins(true);
    return false;
  }
  CoinsCount -= price;
  SaveCoins();
  RefreshCoins();
  return true;
}

bool GameManager::BuySkinAndUnlock(bool elite, int skinIndex) {
  // Tested before the price, so an owned skin never costs coins and never enters the list twice.
  if (IsSkinUnlocked(skinIndex)) {
    Log::Error(fmt::format("GameManager: skin {} is owned already; nothing is bought", skinIndex));
    return false;
  }
  const int price = GetCurrentSkinCost(elite);
  if (CoinsCount < price) {
    if (GuiController* gui = Gui.Get()) gui->UpdateCoins(true);
    return false;
  }
  {
    // The price and the new skin belong together, so both writes are made inside one transaction,
    // which ends with this block, before the GUI and analytics run.
    PlayerPrefs::Transaction oneWrite;
    CoinsCount -= price;
    PlayerPrefs::SetInt(COINS_KEY, CoinsCount);
    UnlockedSkins.push_back(skinIndex);
    SaveSkinsList();
  }
  RefreshCoins();
  if (SkinsController* skins = SkinsController::Instance()) {
    auto [found, info] = skins->GetSkinInfo(skinIndex);
    if (found && info) Vantor::AppSDK::Services::VantorAnalytics::SkinUnlock(*info);
  }
  return true;
}

bool GameManager::IsSkinUnlocked(int skinIndex) const {
  return std::find(UnlockedSkins.begin(), UnlockedSkins.end(), skinIndex) != UnlockedSkins.end();
}

void GameManager::UnlockSkin(int skinIndex, bool needApply) {
  if (IsSkinUnlocked(skinIndex)) {
    Log::Error("Requested skin is already unlocked");
    return;
  }
  if (ParticleController* particles = ParticleController::Instance()) particles->PlaySkinUnlocked();
  // Ownership is stored before the skin is put on, so a failed change of character does not take
  // the skin away.
  UnlockedSkins.push_back(skinIndex);
  SaveSkinsList();
  SkinsController* skins = SkinsController::Instance();
  if (needApply) {
    if (skins)
      skins->ChangeSkin(skinIndex, false);  // saves "cskin" through SwitchCurrentSkin
    else
      Log::Error(fmt::format("GameManager: no SkinsController; skin {} is owned but not put on", skinIndex));
  }
  if (skins) {
    auto [found, info] = skins->GetSkinInfo(skinIndex);
    if (found && info) Vantor::AppSDK::Services::VantorAnalytics::SkinUnlock(*info);
  }
}

void GameManager::SwitchCurrentSkin(int newSkinIndex, engine::Ref<PlayerController> newController) {
  CurrentSkin = newSkinIndex;
  // Must be set before AddPlayerTransformToCam, which reads it to point the cameras at the new
  // character.
  CurrentPlayerController = newController;
  AddPlayerTransformToCam();
  PlayerPrefs::SetInt(CURRENT_SKIN_KEY, CurrentSkin);
}

// ---- Old colour states --------------------------------------------------------------------

SkinState GameManager::GetSkinState(int skinIndex) const {
  // Returns a copy and adds no entry for an unknown skin, unlike the operator[] used in
  // SwitchColor and UnlockColor.
  auto it = SkinsStates.find(skinIndex);
  return it != SkinsStates.end() ? it->second : SkinState{};
}

bool GameManager::IsColorUnlocked(int skinIndex, int colorNumber) const {
  // A colour counts only with its skin owned, whatever the stored flags say. Colours are numbered
  // from 1 to 3.
  if (!IsSkinUnlocked(skinIndex)) return false;
  const SkinState state = GetSkinState(skinIndex);
  switch (colorNumber) {
    case 1:
      return state.FirstColor;
    case 2:
      return state.SecondColor;
    case 3:
      return state.ThirdColor;
    default:
      return false;
  }
}

void GameManager::SwitchColor(int skinIndex, int newColorIndex) {
  SkinsStates[skinIndex].CurrentColor = newColorIndex;
  SaveSkinsDictionary();
}

void GameManager::UnlockColor(int skinIndex, int color) {
  // Creates a default state if the skin has none yet. The reference points into the map, so the
  // flag set below is what gets saved.
  SkinState& state = SkinsStates[skinIndex];
  if (color == 2)
    state.SecondColor = true;
  else if (color == 3)
    state.ThirdColor = true;
  else
    state.FirstColor = true;
  SaveSkinsDictionary();
}

}  // namespace Vantor::Casual::SDK
