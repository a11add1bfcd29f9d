/*
 * Plays through the game manager's economy: coins, keys, score, accumulated progress, daily
 * rewards, skin prices and the ad-driven extras. Most tests follow one pattern: start a manager,
 * set its public fields or the config directly, call an operation, then compare both the fields in
 * memory and the saved preferences, because several amounts must stay unsaved until a certain
 * step. The fixture adds a clock the test can move and a small skin catalogue. The expected
 * amounts rest on the default config, such as 2 and 20 per coin, a multiplier of 3 and a skin
 * price step of 100.
 */
#include <gtest/gtest.h>

#include "GameCoreFixture.h"
#include "ads/SimulatedAdsAdapter.h"
#include "ads/VantorAdsManager.h"
#include "core/DateTime.h"
#include "skins/SkinsConfigurationPreset.h"
#include "skins/SkinsController.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using Vantor::Casual::SDK::CurrencyTypeEnum;
using Vantor::Casual::SDK::DailyRewardEntity;
using Vantor::Casual::SDK::DateTime;
using Vantor::Casual::SDK::GameManager;
namespace Ads = Vantor::AppSDK::Services::Ads;

class EconomyTest : public palvo_test::GameCoreTest {
 protected:
  // For tests of amounts that count only between the start tap and the end of the level.
  GameManager& Playing() {
    GameManager& gm = StartManager();
    gm.StartGame();
    return gm;
  }
  // The daily reward clock, moved by the test.
  void SetNow(DateTime now) {
    now_ = now;
    // The source reads the field at the time of each call and holds this, so it is valid only
    // while the fixture lives.
    DateTime::SetNowSource([this] { return now_; });
  }
  // A skins controller on a catalogue of these Common skins and one PrizeMachine skin
  // (20): the price operations read the catalogue through it.
  void Catalogue(const std::vector<int>& commons) {
    // The fixture owns the preset, while the controller below gets a bare pointer to it. Calling
    // this again in one test would free the preset the earlier controller still points to.
    catalogue_ = std::make_unique<Vantor::Casual::SDK::SkinsConfigurationPreset>();
    catalogue_->SetTypeInfo(&engine::TypeOf<Vantor::Casual::SDK::SkinsConfigurationPreset>());
    auto add = [&](int index, Vantor::Casual::SDK::SkinUniqueness u) {
      Vantor::Casual::SDK::Skin skin;
      skin.Index = index;
      skin.Uniqueness = u;
      catalogue_->Skins.push_back(skin);
    };
    for (int index : commons) add(index, Vantor::Casual::SDK::SkinUniqueness::Common);
    add(20, Vantor::Casual::SDK::SkinUniqueness::PrizeMachine);
    auto* skins = t->rt.CreateGameObject("SkinsController")->AddComponent<Vantor::Casual::SDK::SkinsController>();
    skins->SkinsPreset = catalogue_.get();
  }
  void TearDown() override {
    // The runtime goes first because its skins controller points into the catalogue; freeing the
    // catalogue before it would leave that pointer dangling.
    t.reset();
    catalogue_.reset();
    GameCoreTest::TearDown();
  }
  DateTime now_;
  std::unique_ptr<Vantor::Casual::SDK::SkinsConfigurationPreset> catalogue_;
};

TEST_F(EconomyTest, LevelCoinsCountOnlyDuringPlayAndAreBankedOnce) {
  GameManager& gm = StartManager();
  gm.IncreaseCoins(true);
  EXPECT_EQ(gm.CurrentCoinsCollected, 0) << "before the start tap nothing counts";
  gm.StartGame();
  gm.IncreaseCoins(true);
  gm.IncreaseCoins(false);
  // One small and one big coin: 2 + 20 = 22. Tripled by the multiplier, that makes the 66 expected
  // below.
  EXPECT_EQ(gm.CurrentCoinsCollected, 22);
  EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "level coins are not saved";
  EXPECT_EQ(gm.GetMultipliedCurrentCoinsCount(), 66);
  gm.LevelCompleted(false, false);
  gm.IncreaseCoins(true);
  EXPECT_EQ(gm.CurrentCoinsCollected, 22) << "after the level ended nothing counts";
  // Passing true banks the multiplied amount, 66 instead of 22, and clears the level's coins so
  // that a second call has nothing left to bank.
  gm.SaveCollectedCoins(true);
  EXPECT_EQ(gm.CoinsCount, 66);
  EXPECT_EQ(gm.CurrentCoinsCollected, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 66);
  gm.GetFreeCoins();
  // The free coins add the config's 100 to the 66 already banked.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 166);
  gm.IncreaseCoinsAndSave(4);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 170);
}

TEST_F(EconomyTest, AnimatedIncreaseAddsOneCoinPerStep) {
  GameManager& gm = StartManager();
  // The first coin is due after 0.5 s and the others 0.25 s apart, so at 0.5, 0.75, 1.0 and 1.25
  // s. That gives 1 coin at 0.6 s, 3 at 1.1 s and all 4 by the end.
  gm.StartRoutine(gm.IncreaseCoinsAnimatedRoutine(4, 0.5f, 0.25f, false));
  t->Seconds(0.4);
  EXPECT_EQ(gm.CoinsCount, 0);
  t->Seconds(0.2);  // 0.6 s
  EXPECT_EQ(gm.CoinsCount, 1);
  t->Seconds(0.5);  // 1.1 s
  EXPECT_EQ(gm.CoinsCount, 3);
  t->Seconds(1);
  EXPECT_EQ(gm.CoinsCount, 4);
  // The animated coins go straight to the balance and never pass through the level's count.
  EXPECT_EQ(gm.CurrentCoinsCollected, 0);
}

TEST_F(EconomyTest, KeysStopAtTheCapAndNeverGoBelowZero) {
  GameManager& gm = Playing();
  for (int i = 0; i < 4; ++i) gm.IncreaseKeys();
  EXPECT_EQ(gm.CurrentKeysCollected, 3) << "MaxKeysCount is 3";
  // 2 held and 2 collected would make 4; the bank stops at 3 and the surplus key is lost, since
  // the collected count is cleared too.
  gm.CurrentKeysCollected = 2;
  gm.KeysCount = 2;
  gm.SaveCollectedKeys();
  EXPECT_EQ(gm.KeysCount, 3);
  EXPECT_EQ(gm.CurrentKeysCollected, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("keys"), 3);

  for (int i = 0; i < 4; ++i) gm.DecreaseKeys();
  EXPECT_EQ(gm.KeysCount, 0);
  // The default of -1 tells a saved zero apart from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("keys", -1), 0);
  EXPECT_TRUE(Logged(LogLevel::Error, "Keys decreasing failed: result value is less than zero"));

  gm.CurrentKeysCollected = 2;
  gm.OnKeysRewardedSuccess();
  // The ad fills its own counter to the cap whatever was collected, and the 2 collected keys are
  // dropped rather than added.
  EXPECT_EQ(gm.AdsKeysCount, 3);
  EXPECT_EQ(gm.CurrentKeysCollected, 0);
  for (int i = 0; i < 4; ++i) gm.DecreaseAdsKeys();
  EXPECT_EQ(gm.AdsKeysCount, 0);
  EXPECT_TRUE(Logged(LogLevel::Error, "AdsKeys decreasing failed: result value is less than zero"));
  EXPECT_EQ(PlayerPrefs::GetInt("keys", -1), 0) << "ad keys are not saved";
}

TEST_F(EconomyTest, PrizeMachineOpensOnlyWithKeysCurrencyAnAdProviderAndEnoughKeys) {
  struct Case {
    CurrencyTypeEnum currency;
    Ads::AdsProvider provider;
    int held, collected;
    bool opens;
  };
  const Case cases[] = {
      {CurrencyTypeEnum::CoinsAndKeys, Ads::AdsProvider::ApplovinMax, 1, 2, true},
      {CurrencyTypeEnum::CoinsAndKeys, Ads::AdsProvider::ApplovinMax, 1, 1, false},
      {CurrencyTypeEnum::CoinsAndKeys, Ads::AdsProvider::NoAds, 3, 0, false},
      {CurrencyTypeEnum::Coins, Ads::AdsProvider::ApplovinMax, 3, 0, false},
  };
  GameManager& gm = StartManager();
  // Held and collected keys count together: 1 + 2 reaches the 3 needed, 1 + 1 does not. The last
  // two cases have 3 keys but lack the ad provider or the keys currency.
  for (const Case& c : cases) {
    Config().GameCurrency = c.currency;
    Config().CurrentAdsProvider = c.provider;
    gm.KeysCount = c.held;
    gm.CurrentKeysCollected = c.collected;
    EXPECT_EQ(gm.CanShowPrizeMachine(), c.opens) << c.held << "+" << c.collected;
    // Opening banks the level's keys first.
    EXPECT_EQ(gm.KeysCount, c.opens ? c.held + c.collected : c.held);
    EXPECT_EQ(gm.CurrentKeysCollected, c.opens ? 0 : c.collected);
  }
}

// Covers three moments: before the start nothing counts, during play the score lives in memory
// only, and completing the level writes both the current and the best score.
TEST_F(EconomyTest, ScoreCountsDuringPlayAndTheBestIsKeptAtTheEnd) {
  GameManager& gm = StartManager();
  gm.IncreaseScore(true);
  EXPECT_EQ(gm.CurrentScore, 0);
  gm.StartGame();
  gm.IncreaseScore(true);
  gm.IncreaseScore(false);
  // One special action for 5 and one plain action for 1.
  EXPECT_EQ(gm.CurrentScore, 6);
  EXPECT_FALSE(PlayerPrefs::HasKey("cscore"));
  gm.LevelCompleted(false, false);
  EXPECT_EQ(PlayerPrefs::GetInt("bscore"), 6);
  EXPECT_EQ(PlayerPrefs::GetInt("cscore"), 6);
  gm.NextLevel(false, false, false);
  gm.StartGame();
  gm.IncreaseScore(false);
  gm.LevelCompleted(false, false);
  // The second level adds 1 to the 6 carried over, so the best becomes 7.
  EXPECT_EQ(gm.BestScore, 7) << "the run's score carries over between won levels";
}

TEST_F(EconomyTest, AccumulationAddsWithinTheRangeAndStopsAtAHundred) {
  GameManager& gm = StartManager();
  for (int i = 0; i < 50; ++i) {
    // Starting from zero each time makes the returned total equal to the single step, so the
    // bounds 7 and 17 apply to it directly. Fifty rounds are run because the step may vary.
    gm.CurrentAccumulationProgress = 0;
    const int value = gm.AccumulatePoints();
    EXPECT_GE(value, 7);
    EXPECT_LE(value, 17);
  }
  gm.CurrentAccumulationProgress = 95;
  // Even the smallest step would pass the limit: 95 + 7 = 102, cut to 100.
  EXPECT_EQ(gm.AccumulatePoints(), 100);
  EXPECT_EQ(gm.AccumulatePoints(), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("accprogress"), 100);

  Config().UseSecondarySlotForAccumulatedSkins = true;
  gm.UnlockAccumulatedSkin(41);
  EXPECT_TRUE(gm.IsSkinUnlocked(41));
  EXPECT_EQ(PlayerPrefs::GetInt("secskin"), 41);
  // Unlocking uses up the progress, in memory and in the saved value, so the next skin starts
  // again from zero.
  EXPECT_EQ(gm.CurrentAccumulationProgress, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("accprogress", -1), 0);
}

TEST_F(EconomyTest, DailyRewardIsDueADayAfterTheLastClaim) {
  SetNow(*DateTime::FromParts(2024, 3, 9, 22, 30, 0));
  GameManager& gm = StartManager();
  // An entry holds whether it is a skin, then the coins or the skin's index, then the coins paid
  // instead when a later cycle meets a skin already given.
  gm.DailyRewards = {{false, 50, 0}};
  EXPECT_TRUE(gm.IsDailyRewardAvailable()) << "a fresh install has a reward waiting";
  gm.GetDailyReward(false);
  EXPECT_EQ(PlayerPrefs::GetString("lreward"), "3/9/2024 10:30:00 PM");
  gm.GetDailyReward(false);
  EXPECT_EQ(gm.CoinsCount, 50) << "one claim a day";
  // One second short of a full 24 hours. The wait counts from the moment of the claim, not from
  // midnight, so a new calendar date alone is not enough.
  SetNow(*DateTime::FromParts(2024, 3, 10, 22, 29, 59));
  EXPECT_FALSE(gm.IsDailyRewardAvailable());
  SetNow(*DateTime::FromParts(2024, 3, 10, 22, 30, 0));
  EXPECT_TRUE(gm.IsDailyRewardAvailable());
}

TEST_F(EconomyTest, DailyCycleGivesTheSkinOnceThenItsAlternativeCoins) {
  GameManager& gm = StartManager();
  gm.DailyRewards = {{false, 10, 0}, {false, 20, 0}, {false, 30, 0}, {false, 40, 0},
                     {false, 50, 0}, {false, 60, 0}, {true, 77, 500}};
  DateTime day = *DateTime::FromParts(2024, 1, 1, 9, 0, 0);
  std::vector<int> gains;
  // Two passes over the seven entries. Claim 7 unlocks skin 77 and adds no coins; claim 14 meets
  // the same entry again and pays its 500.
  for (int claim = 1; claim <= 14; ++claim) {
    SetNow(day);
    const int before = gm.CoinsCount;
    gm.GetDailyReward(false);
    gains.push_back(gm.CoinsCount - before);
    if (claim == 7) {
      EXPECT_TRUE(gm.IsSkinUnlocked(77));
    }
    day = day.AddDays(1);
  }
  EXPECT_EQ(gains, (std::vector<int>{10, 20, 30, 40, 50, 60, 0, 10, 20, 30, 40, 50, 60, 500}));
  // The day number keeps counting across cycles and does not return to 1 after the seventh entry.
  EXPECT_EQ(gm.CurrentDay, 15);
  EXPECT_EQ(PlayerPrefs::GetInt("cday"), 15);
}

TEST_F(EconomyTest, DailyClaimsWithAnAdMultiplyCoinsButNotSkins) {
  GameManager& gm = StartManager();
  gm.DailyRewards = {{false, 10, 0}, {true, 55, 90}};
  DateTime day = *DateTime::FromParts(2024, 1, 1);
  SetNow(day);
  gm.GetDailyReward(true);
  // The ad triples the 10 coins of the first day.
  EXPECT_EQ(gm.CoinsCount, 30);
  SetNow(day.AddDays(1));
  gm.GetDailyReward(true);
  EXPECT_EQ(gm.CoinsCount, 30) << "a skin day pays no coins";
  EXPECT_TRUE(gm.IsSkinUnlocked(55));

  // A skin day whose skin is already owned gives nothing, but the day moves on.
  gm.CurrentDay = 2;
  SetNow(day.AddDays(2));
  gm.GetDailyReward(false);
  EXPECT_TRUE(Logged(LogLevel::Error, "Requested skin is already unlocked"));
  EXPECT_EQ(gm.CurrentDay, 3);

  // With no entry to give, the claim logs an error and the day stays at 3, unlike the skin day
  // above, which moved on.
  gm.DailyRewards.clear();
  SetNow(day.AddDays(3));
  gm.GetDailyReward(false);
  EXPECT_TRUE(Logged(LogLevel::Error, "the daily reward list is empty"));
  EXPECT_EQ(gm.CurrentDay, 3);
}

TEST_F(EconomyTest, CommonSkinPriceGrowsWithOwnedCommonSkinsUpToTheCeiling) {
  GameManager& gm = StartManager();
  Catalogue({10, 11, 12, 13, 14, 15, 16, 17});
  // The price is 100 for each owned common skin, counted as at least one and cut at 600. Skin 20
  // is not common and 99 is not in the catalogue, so neither counts: 10, 11, 12 and 99 cost 300.
  // Eight owned would give 800 and stop at 600.
  const std::pair<std::vector<int>, int> cases[] = {
      {{20}, 100},  // no common owned counts as one
      {{10}, 100},
      {{10, 11}, 200},
      {{10, 11, 12, 99}, 300},
      {{10, 11, 12, 13, 14, 15}, 600},
      {{10, 11, 12, 13, 14, 15, 16, 17}, 600},
  };
  for (auto& [owned, price] : cases) {
    gm.UnlockedSkins = owned;
    EXPECT_EQ(gm.GetCurrentSkinCost(false), price) << owned.size() << " owned";
  }
  gm.UnlockedSkins = {10, 12};
  // Skin 20 is also locked but is left out, because it is not a common one.
  EXPECT_EQ(gm.GetLockedCommonSkins(), (std::vector<int>{11, 13, 14, 15, 16, 17}));
}

TEST_F(EconomyTest, BuyingASkinSpendsExactlyItsPriceOrNothing) {
  GameManager& gm = StartManager();
  Catalogue({10, 11, 12});
  // One coin short: the purchase further down takes 2000 to 200, so this price is 1800. The
  // refusal must leave the balance alone and write nothing.
  gm.CoinsCount = 1799;
  EXPECT_FALSE(gm.BuySkin(true));
  EXPECT_EQ(gm.CoinsCount, 1799);
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  gm.CoinsCount = 2000;
  EXPECT_TRUE(gm.BuySkin(true));
  EXPECT_EQ(gm.CoinsCount, 200);
  EXPECT_TRUE(gm.BuySkin(false));
  EXPECT_EQ(gm.CoinsCount, 100);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 100);
  EXPECT_EQ(gm.UnlockedSkins, std::vector<int>{10}) << "buying chooses no skin";
}

TEST_F(EconomyTest, BuyingAndOwningASkinIsOneChangeOrNone) {
  GameManager& gm = StartManager();
  Catalogue({10, 11, 12});
  gm.CoinsCount = 99;
  EXPECT_FALSE(gm.BuySkinAndUnlock(false, 11)) << "the price is 100";
  gm.CoinsCount = 300;
  // The coins would suffice here, so the refusal is due to ownership alone, and neither coins nor
  // skins may be saved.
  EXPECT_FALSE(gm.BuySkinAndUnlock(false, 10)) << "owned already";
  EXPECT_EQ(gm.CoinsCount, 300);
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_FALSE(PlayerPrefs::HasKey("skins"));
  EXPECT_TRUE(gm.BuySkinAndUnlock(false, 11));
  EXPECT_EQ(gm.CoinsCount, 200);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 200);
  EXPECT_EQ(PlayerPrefs::GetString("skins"), "10,11");
  // The first purchase raised the price: with 10 and 11 owned it is 200, exactly what is left.
  EXPECT_TRUE(gm.BuySkinAndUnlock(false, 12)) << "two owned: 200";
  EXPECT_EQ(gm.CoinsCount, 0);
  // The next manager has to rebuild balance and skins from what was saved, which shows that both
  // halves of the purchase were stored.
  NewRun();
  GameManager& again = StartManager();
  EXPECT_EQ(again.CoinsCount, 0);
  EXPECT_EQ(again.UnlockedSkins, (std::vector<int>{10, 11, 12}));
}

TEST_F(EconomyTest, WithoutASkinsControllerThePriceIsThatOfOneOwnedSkin) {
  GameManager& gm = StartManager();
  gm.UnlockedSkins = {10, 11, 12};
  // Three skins are owned, but without the catalogue they cannot be recognised as common, so the
  // count falls back to one.
  EXPECT_EQ(gm.GetCurrentSkinCost(false), 100);
  EXPECT_TRUE(gm.GetLockedCommonSkins().empty());
}

TEST_F(EconomyTest, ASkinIsUnlockedOnceAndSavedInUnlockOrder) {
  GameManager& gm = StartManager();
  gm.UnlockSkin(31, false);
  gm.UnlockSkin(12, false);
  gm.UnlockSkin(31, false);
  EXPECT_TRUE(Logged(LogLevel::Error, "Requested skin is already unlocked"));
  // Skin 10 is owned from the start. The repeated 31 adds no second entry, and 12 stays behind 31
  // because the list is not sorted.
  EXPECT_EQ(gm.UnlockedSkins, (std::vector<int>{10, 31, 12}));
  EXPECT_EQ(PlayerPrefs::GetString("skins"), "10,31,12");
  gm.SwitchCurrentSkin(31, {});
  EXPECT_EQ(PlayerPrefs::GetInt("cskin"), 31);
}

TEST_F(EconomyTest, AdsChestsComeEveryFewLevelsWhenAnAdIsReady) {
  GameManager& gm = StartManager();
  Config().AdsChestsMechanicEnabled = true;
  Config().CurrentAdsProvider = Ads::AdsProvider::ApplovinMax;
  auto check = [&](const char* what, const std::vector<int>& expectedLevels) {
    std::vector<int> shown;
    // Sets the level directly instead of playing, so a check leaves the manager at level 9 and the
    // next one starts again from 1.
    for (int level = 1; level <= 9; ++level) {
      gm.CurrentLevel = level;
      if (gm.CanShowAdsChests()) shown.push_back(level);
    }
    EXPECT_EQ(shown, expectedLevels) << what;
  };
  // Has to come before the adapter is installed: the config already names a provider, but no ad
  // can be shown yet.
  check("no ad provider bound", {});
  auto ads = Ads::InstallSimulatedAds(t->rt);
  check("every 3 levels", {3, 6, 9});
  // A period of zero must mean never; taking the level modulo zero would be undefined.
  Config().ShowAdsChestsEveryLevels = 0;
  check("a period of 0", {});
  Config().ShowAdsChestsEveryLevels = 3;
  Config().AdsChestsMechanicEnabled = false;
  check("switched off", {});

  ads->Options().rewardedReady = false;
  Config().AdsChestsMechanicEnabled = true;
  check("no ad ready", {});
}

TEST_F(EconomyTest, AWatchedKeysAdFillsTheAdKeys) {
  GameManager& gm = StartManager();
  Config().CurrentAdsProvider = Ads::AdsProvider::ApplovinMax;
  auto ads = Ads::InstallSimulatedAds(t->rt);
  gm.CurrentKeysCollected = 1;
  gm.ShowKeysRewarded();
  EXPECT_EQ(gm.AdsKeysCount, 0) << "not before the video has played";
  // Long enough for the simulated video to finish and its reward to arrive.
  t->Seconds(2.5);
  EXPECT_EQ(ads->RewardedShown(), 1);
  EXPECT_EQ(gm.AdsKeysCount, 3);
  // The key collected earlier is dropped, not added on top of the 3 ad keys.
  EXPECT_EQ(gm.CurrentKeysCollected, 0);
}

}  // namespace
