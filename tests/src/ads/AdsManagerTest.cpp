/*
 * Checks the ads facade's rules for choosing a provider, pacing interstitials, raising events and
 * honouring the no-ads purchase. The fixture binds the game's settings as callbacks over a config
 * that tests change at will, puts a recording adapter behind the facade, and collects the events
 * it raises. Most tests set the clock by hand, make a request, then compare what reached the
 * adapter with what was announced. The tests at the end build their own runtime, because they need
 * an unbound facade or saved data that outlives a run.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/SaveHelper.h"
#include "ads/SimulatedAdsAdapter.h"
#include "ads/IronSourceAdsManager.h"
#include "ads/VantorAdsManager.h"
#include "core/SdkLogger.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/services/ServicesTestSupport.h"

namespace {

using namespace Vantor::AppSDK::Services::Ads;
using Vantor::Casual::SDK::SaveHelper;
using engine::LogLevel;

// Records what reaches an adapter; serves nothing itself.
class RecordingAdapter final : public AdsProviderAdapter {
 public:
  // Counts the request and keeps the reward callback without running it, so no reward happens by
  // itself. The dismissal callback is dropped.
  void ShowRewarded(std::function<void()> shown, AdsPlacement p, std::function<void()>) override {
    ++rewarded;
    lastPlacement = p;
    pendingReward = std::move(shown);
  }
  void ShowInterstitial(std::function<void()> shown) override {
    ++interstitials;
    // Held back so that a test can report the ad as shown at a moment of its choosing; the pacing
    // test does this at 131 s.
    pendingInterstitial = std::move(shown);
  }
  void ShowBanner() override { ++banners; }
  void HideBanner() override { ++hides; }
  bool RewardedReady() const override { return ready; }
  bool InterstitialReady() const override { return ready; }
  void ApplicationOnPaused(bool paused) override { pauses.push_back(paused); }

  int rewarded = 0, interstitials = 0, banners = 0, hides = 0;
  // Stays true in these tests, so an answer of "not available" comes from the facade's choice of
  // provider and not from the adapter.
  bool ready = true;
  AdsPlacement lastPlacement = AdsPlacement::none;
  std::function<void()> pendingReward, pendingInterstitial;
  std::vector<bool> pauses;
};

// What the bound callbacks return. It is assigned whole from a braced list in the gates test, so
// the order of the fields matters.
struct Config {
  AdsProvider provider = AdsProvider::NoAds;
  bool noAds = false;
  bool interstitialsEnabled = true;
  int frequency = 3;
};

class AdsManagerTest : public testing::Test {
 protected:
  AdsManagerTest() : t(palvo_test::OnData(dir.path())) {
    // The callbacks capture the fixture and read the config when called, so a change made in the
    // middle of a test counts from the next request.
    VantorAdsManager::BindGame({[this] { return config.provider; }, [this] { return config.noAds; },
                                [this] { return config.interstitialsEnabled; }, [this] { return config.frequency; }});
    adapter = std::make_shared<RecordingAdapter>();
    // One recorder stands behind all three providers, so its counts show that a call was routed to
    // an adapter but not to which one. NoAds and Zolmar get none.
    for (AdsProvider p : {AdsProvider::IronSource, AdsProvider::MoPub, AdsProvider::ApplovinMax})
      VantorAdsManager::SetAdapter(p, adapter);
    VantorAdsManager::OnAdsAvailable().AddListener([this](AdsEventParams e) { events.push_back({"availability", e}); });
    VantorAdsManager::OnAdsStarted().AddListener([this](AdsEventParams e) { events.push_back({"started", e}); });
    VantorAdsManager::OnAdsWatch().AddListener([this](AdsEventParams e) { events.push_back({"watched", e}); });
  }
  // Writes the unscaled clock directly and runs no frames, so the time gates can be tested on
  // their exact limits.
  void At(double unscaledSeconds) { t.rt.GetTime().unscaledTime_ = unscaledSeconds; }

  // Must stay declared before the runtime: the runtime's initializer reads this path, and members
  // are destroyed in reverse, so the directory outlives it.
  palvo_test::TempDir dir{"ads"};
  palvo_test::TestRuntime t;
  Config config;
  std::shared_ptr<RecordingAdapter> adapter;
  std::vector<std::pair<std::string, AdsEventParams>> events;
};

TEST_F(AdsManagerTest, NoAdsProviderServesNothingButRaisesAvailabilityAndRunsTheBannerCallback) {
  EXPECT_FALSE(VantorAdsManager::RewardedAdsIsAvailable());
  EXPECT_EQ(VantorAdsManager::RewardedAdsAvailability(), AdsStatus::not_available);
  EXPECT_EQ(VantorAdsManager::InterstitialAdsPluginAvailability(), AdsStatus::not_available);
  int shown = 0, dismissed = 0;
  VantorAdsManager::ShowRewarded([&] { ++shown; }, AdsPlacement::coins, [&] { ++dismissed; });
  // A request that cannot be served raises its availability event and nothing more: no "started"
  // event follows.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "availability");
  EXPECT_EQ(events[0].second.AdType, AdsType::rewarded);
  EXPECT_EQ(events[0].second.Placement, AdsPlacement::coins);
  EXPECT_EQ(events[0].second.Result, AdsStatus::not_available);
  t.Seconds(5);
  EXPECT_EQ(shown + dismissed, 0);
  EXPECT_EQ(adapter->rewarded, 0);

  int banner = 0;
  VantorAdsManager::ShowBanner([&] { ++banner; });
  EXPECT_EQ(banner, 1);
  // The bound noAds setting is still false here, so it is the stored purchase alone that stops the
  // second banner.
  SaveHelper::SaveNoAds();
  VantorAdsManager::ShowBanner([&] { ++banner; });
  EXPECT_EQ(banner, 1) << "the no-ads purchase stops the banner and its callback";
}

TEST_F(AdsManagerTest, ProviderIsReadOnEveryCallAndUnknownValuesAreNoAds) {
  config.provider = AdsProvider::ApplovinMax;
  EXPECT_TRUE(VantorAdsManager::RewardedAdsIsAvailable());
  VantorAdsManager::ShowRewarded({}, AdsPlacement::skin);
  EXPECT_EQ(adapter->rewarded, 1);
  EXPECT_EQ(adapter->lastPlacement, AdsPlacement::skin);
  EXPECT_EQ(events.back().second.Result, AdsStatus::success);
  // A value outside the known providers is read as NoAds, so the next request leaves the
  // recorder's count at 1.
  config.provider = static_cast<AdsProvider>(9);
  EXPECT_EQ(VantorAdsManager::CurrentProvider(), AdsProvider::NoAds);
  VantorAdsManager::ShowRewarded({}, AdsPlacement::skin);
  EXPECT_EQ(adapter->rewarded, 1);
  config.provider = AdsProvider::Zolmar;  // the publisher kit is never reached
  EXPECT_FALSE(VantorAdsManager::RewardedAdsIsAvailable());
  VantorAdsManager::ShowBanner();
  VantorAdsManager::HideBanner();
  EXPECT_EQ(adapter->banners + adapter->hides, 0);
}

TEST_F(AdsManagerTest, InterstitialsArePacedByTimeAndByCount) {
  config.provider = AdsProvider::IronSource;
  At(100);
  // Launch is at 100 with a delay of 30 s, so requests pass from just after 130. The count of 3
  // then holds back the first two that pass.
  VantorAdsManager::InitializeAds(30, 30, 3);
  EXPECT_EQ(VantorAdsManager::LaunchTime(), 100.f);
  EXPECT_EQ(adapter->banners, 1) << "InitializeAds shows the banner";

  At(130);  // exactly the launch delay: strictly more is required
  VantorAdsManager::ShowInterstitial();
  EXPECT_EQ(VantorAdsManager::InterstitialCounter(), 0);
  At(130.5);
  VantorAdsManager::ShowInterstitial();
  VantorAdsManager::ShowInterstitial();
  EXPECT_EQ(VantorAdsManager::InterstitialCounter(), 2);
  EXPECT_EQ(adapter->interstitials, 0) << "the first two that pass the gates are not shown";
  // The third request past the time gate brings the counter to 3, the configured count, and is the
  // first to reach the adapter.
  VantorAdsManager::ShowInterstitial();
  EXPECT_EQ(adapter->interstitials, 1);

  // Shown at 131: the next needs 30 s since then (at least, not strictly more).
  At(131);
  // Running the kept callback reports the ad as shown. That stamps 131 as the last show time, and
  // from here the gate measures from the last show instead of from launch.
  adapter->pendingInterstitial();
  EXPECT_TRUE(VantorAdsManager::FirstInterstitialDisplayed());
  EXPECT_EQ(VantorAdsManager::LastInterstitialShowTime(), 131.f);
  // 160.5 - 131 = 29.5 s is too short and leaves the counter at 3, while 161 - 131 = 30 s is
  // enough.
  At(160.5);
  VantorAdsManager::ShowInterstitial();
  EXPECT_EQ(adapter->interstitials, 1);
  EXPECT_EQ(VantorAdsManager::InterstitialCounter(), 3) << "a request stopped by the time gate is not counted";
  At(161);
  VantorAdsManager::ShowInterstitial();
  EXPECT_EQ(adapter->interstitials, 2) << "the count is never reset: the time gate alone spaces them now";

  // The rewarded clock reset counts once an interstitial was shown.
  At(200);
  // The second interstitial's callback was never run, so the last show time is still 131. Without
  // this reset 229 would pass with 98 s; with it only 29 s have gone by, and 230 makes the full
  // 30.
  VantorAdsManager::SaveInterstitialTimeAfterRewarded();
  At(229);
  EXPECT_FALSE(VantorAdsManager::CheckTimeForShowInterstitialAds());
  At(230);
  EXPECT_TRUE(VantorAdsManager::CheckTimeForShowInterstitialAds());
}

TEST_F(AdsManagerTest, RewardedResetBeforeTheFirstInterstitialLeavesTheLaunchClock) {
  config.provider = AdsProvider::MoPub;
  At(0);
  VantorAdsManager::GameStart();
  At(20);
  // No interstitial has been shown yet, so this must not move the clock. At 30.5 the launch is
  // 30.5 s away; counted from 20 it would be only 10.5 s and the check would fail.
  VantorAdsManager::SaveInterstitialTimeAfterRewarded();
  At(30.5);
  EXPECT_TRUE(VantorAdsManager::CheckTimeForShowInterstitialAds());
}

// Each case closes a single gate. The counter staying at 0 shows that these gates come before the
// count, so blocked requests do not use up the first ones that are held back.
TEST_F(AdsManagerTest, GatesThatStopInterstitialsBeforeTheyAreCounted) {
  struct Case {
    const char* name;
    AdsProvider provider;
    bool noAds, enabled;
  } cases[] = {
      {"Zolmar", AdsProvider::Zolmar, false, true},
      {"NoAdsBought", AdsProvider::ApplovinMax, true, true},
      {"Disabled", AdsProvider::ApplovinMax, false, false},
  };
  At(0);
  VantorAdsManager::GameStart();
  // Far past the launch delay, and the cases use a frequency of 1, so pacing cannot be what stops
  // the requests.
  At(1000);
  for (const Case& c : cases) {
    config = {c.provider, c.noAds, c.enabled, 1};
    for (int i = 0; i < 3; ++i) VantorAdsManager::ShowInterstitial();
    EXPECT_EQ(VantorAdsManager::InterstitialCounter(), 0) << c.name;
    EXPECT_EQ(adapter->interstitials, 0) << c.name;
  }
  // The config still holds the last case, the one with interstitials disabled.
  EXPECT_FALSE(VantorAdsManager::InterstitialAdsIsEnabled());
}

TEST_F(AdsManagerTest, EventsCarryTheirFieldsAndTheConnection) {
  VantorAdsManager::SendAdsEvent(AdsEventType::started, AdsType::interstitial, AdsPlacement::after_level,
                                 AdsStatus::start);
  // The connection field is read when an event is raised: the event sent before this line carries
  // true, the one after it false.
  engine::Application::Current().SetInternetReachability(engine::NetworkReachability::NotReachable);
  VantorAdsManager::InvokeAdsEvent(AdsEventType::watched, AdsType::rewarded, AdsPlacement::mult_finish_reward,
                                   AdsStatus::canceled);
  // Taken after the two valid events, so that only the invalid one could change the count.
  const size_t logged = t.rt.GetLog().Memory().Count();
  VantorAdsManager::InvokeAdsEvent(static_cast<AdsEventType>(3), AdsType::banner, AdsPlacement::banner,
                                   AdsStatus::watched);
  ASSERT_EQ(events.size(), 2u) << "an event type outside the three raises nothing";
  EXPECT_EQ(t.rt.GetLog().Memory().Count(), logged) << "and logs nothing";
  EXPECT_EQ(events[0].first, "started");
  EXPECT_TRUE(events[0].second.Connection);
  EXPECT_EQ(events[1].first, "watched");
  EXPECT_FALSE(events[1].second.Connection);
  EXPECT_EQ(Vantor::AppSDK::Core::SdkLogger::GetStringFromDict(events[1].second.GetFields()),
            "{ad_type:rewarded;placement:mult_finish_reward;result:canceled;connection:False;}");
  // The text form writes "False", but the field itself must stay a bool and not become a string.
  auto fields = events[1].second.GetFields();
  EXPECT_TRUE(std::holds_alternative<bool>(*fields.Find("connection")));
}

TEST_F(AdsManagerTest, ThrowingListenerIsLoggedAndEndsThatInvocationOnly) {
  // Removes the fixture's own listener, leaving the throwing one first and the counting one
  // second. The counter staying at 0 then shows that the exception ends the round of calls.
  VantorAdsManager::OnAdsWatch().RemoveAllListeners();
  int after = 0;
  VantorAdsManager::OnAdsWatch().AddListener([](AdsEventParams) { throw std::runtime_error("listener broke"); });
  VantorAdsManager::OnAdsWatch().AddListener([&](AdsEventParams) { ++after; });
  VantorAdsManager::InvokeAdsEvent(AdsEventType::watched, AdsType::rewarded, AdsPlacement::coins, AdsStatus::watched);
  EXPECT_EQ(after, 0);
  // The facade's own message is written at warning level although its text says ERROR; the
  // exception is logged as a separate entry.
  EXPECT_TRUE(t.Logged(LogLevel::Warning, "[Vantor] [ERROR] Critical error invoke watched"));
  EXPECT_TRUE(t.Logged(LogLevel::Exception, "listener broke"));

  Vantor::AppSDK::Core::SdkLogger::SetEnabledLogs(false);
  // Emptied so that the zero below speaks only for the second invocation, whose listener throws
  // again.
  t.rt.GetLog().Memory().Clear();
  VantorAdsManager::InvokeAdsEvent(AdsEventType::watched, AdsType::rewarded, AdsPlacement::coins, AdsStatus::watched);
  EXPECT_EQ(t.rt.GetLog().Memory().Count(), 0u) << "with logs off not even the exception is written";
}

TEST_F(AdsManagerTest, PauseGoesToTheIronSourceAdapterWhateverTheProviderOnceItIsInitialized) {
  config.provider = AdsProvider::ApplovinMax;
  VantorAdsManager::HandleApplicationPause(false);
  EXPECT_TRUE(adapter->pauses.empty()) << "the SDK has not been started";
  // Sets only the flag that lets pauses through; no SDK is started here.
  IronSourceAdsManager::SetInitialized(true);
  VantorAdsManager::HandleApplicationPause(true);
  // Only the IronSource slot is emptied. The recorder still serves ApplovinMax, the current
  // provider, so the missing second pause proves that pauses go to the IronSource slot.
  VantorAdsManager::SetAdapter(AdsProvider::IronSource, nullptr);
  VantorAdsManager::HandleApplicationPause(false);
  EXPECT_EQ(adapter->pauses, std::vector<bool>{true});
}

// Does not use the fixture, whose constructor would bind the game. Two requests are made so that a
// single warning shows it is not repeated per call.
TEST(AdsManagerUnboundTest, BeforeTheGameBindsItRunsAsNoAdsAndSaysSoOnce) {
  palvo_test::TempDir dir("ads_unbound");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  int banner = 0;
  VantorAdsManager::ShowBanner([&] { ++banner; });
  VantorAdsManager::ShowBanner([&] { ++banner; });
  EXPECT_EQ(banner, 2);
  int warnings = 0;
  for (auto& e : t.rt.GetLog().Memory().Entries())
    if (e.text.find("before the game bound its configuration") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST(NoAdsPurchaseTest, FlagIsOnlyAStoredOne) {
  palvo_test::TempDir dir("noads_flag");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  EXPECT_FALSE(SaveHelper::isNoAdsPurchased());
  // Only the exact value 1 means purchased; other nonzero numbers do not count as true.
  for (int v : {0, 2, -1}) {
    engine::PlayerPrefs::SetInt("noads", v);
    EXPECT_FALSE(SaveHelper::isNoAdsPurchased()) << v;
  }
  engine::PlayerPrefs::SetString("noads", "1");
  EXPECT_FALSE(SaveHelper::isNoAdsPurchased()) << "a text is not the stored int";
  SaveHelper::SaveNoAds();
  EXPECT_TRUE(SaveHelper::isNoAdsPurchased());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("noads"), 1);
}

// The purchase is remembered by the next run: no banner, no interstitial, rewarded still there.
TEST(NoAdsPurchaseTest, StopsBannersAndInterstitialsForGoodButNotRewarded) {
  palvo_test::TempDir dir("noads_runs");
  {
    // This run is destroyed at the end of the block, before the next one opens the same directory,
    // so the second run can know of the purchase only from the saved data.
    palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
    SaveHelper::SaveNoAds();
  }
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  auto ads = InstallSimulatedAds(t.rt, {});
  VantorAdsManager::BindGame({[] { return AdsProvider::ApplovinMax; }, [] { return SaveHelper::isNoAdsPurchased(); },
                              [] { return true; }, [] { return 1; }});
  // No delays and a count of 1 leave the purchase as the only thing that can hold an interstitial
  // back.
  VantorAdsManager::InitializeAds(0, 0, 1);
  int banner = 0;
  VantorAdsManager::ShowBanner([&] { ++banner; });
  // The launch gate wants strictly more than its delay, even a delay of 0, so some time has to
  // pass first.
  t.Seconds(1);
  for (int i = 0; i < 3; ++i) VantorAdsManager::ShowInterstitial();
  t.Seconds(3);
  EXPECT_EQ(ads->BannerRequests(), 0);
  EXPECT_EQ(banner, 0);
  EXPECT_EQ(ads->InterstitialsShown(), 0);
  EXPECT_EQ(VantorAdsManager::InterstitialCounter(), 0);

  int rewards = 0;
  EXPECT_TRUE(VantorAdsManager::RewardedAdsIsAvailable());
  VantorAdsManager::ShowRewarded([&] { ++rewards; }, AdsPlacement::coins);
  t.Seconds(3);
  EXPECT_EQ(rewards, 1);
}

}  // namespace
