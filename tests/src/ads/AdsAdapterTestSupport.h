#pragma once
// Shared by the provider adapters' tests: a run on a fresh data directory with a live
// scene, the facade bound to one provider, and every ad event written down; with
// AdapterRun<Manager>, that provider's adapter over its simulated SDK, and the rewarded
// outcomes every adapter must give the same way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/SimulatedMediationSdk.h"
#include "ads/VantorAdsManager.h"
#include "src/services/ServicesTestSupport.h"

namespace palvo_test {

namespace Ads = Vantor::AppSDK::Services::Ads;

struct SeenAd {
  std::string event;
  Ads::AdsType type;
  Ads::AdsPlacement placement;
  Ads::AdsStatus result;
  bool operator==(const SeenAd&) const = default;
};

inline void PrintTo(const SeenAd& s, std::ostream* os) {
  *os << s.event << "/" << Ads::ToString(s.type) << "/" << Ads::ToString(s.placement) << "/" << Ads::ToString(s.result);
}

class AdsAdapterRun {
 public:
  AdsAdapterRun(const std::string& tag, Ads::AdsProvider provider) : dir(tag), t(OnData(dir.path())) {
    t.rt.CreateScene("test", true);
    Ads::VantorAdsManager::BindGame({[provider] { return provider; }, [] { return false; }, [] { return true; },
                                     [] { return 1; }});
    auto record = [this](const char* name) {
      return [this, name](Ads::AdsEventParams e) { seen.push_back({name, e.AdType, e.Placement, e.Result}); };
    };
    Ads::VantorAdsManager::OnAdsAvailable().AddListener(record("availability"));
    Ads::VantorAdsManager::OnAdsStarted().AddListener(record("started"));
    Ads::VantorAdsManager::OnAdsWatch().AddListener(record("watched"));
  }

  /// The ads' scripts for the four rewarded outcomes the tests walk through.
  struct Outcome {
    const char* name;
    Ads::SimAdScript script;
    int rewards;
    std::vector<SeenAd> events;  // after the availability event
    int dismissals = 0;          // calls of the show's dismissal callback, where the adapter gets it
  };
  static std::vector<Outcome> RewardedOutcomes(Ads::AdsPlacement p) {
    using Ads::AdsStatus;
    using Ads::AdsType;
    Ads::SimAdScript watched, canceled, noFill, showFails;
    canceled.ending = Ads::SimEnding::CloseWithoutReward;
    noFill.load = Ads::SimLoad::NoFill;
    showFails.ending = Ads::SimEnding::ShowFailure;
    return {
        {"watched", watched, 1,
         {{"started", AdsType::rewarded, p, AdsStatus::start}, {"watched", AdsType::rewarded, p, AdsStatus::watched}}},
        {"canceled", canceled, 0,
         {{"started", AdsType::rewarded, p, AdsStatus::start}, {"watched", AdsType::rewarded, p, AdsStatus::canceled}},
         1},
        {"no fill", noFill, 0, {{"started", AdsType::rewarded, p, AdsStatus::fail}}},
        {"show failure", showFails, 0, {{"started", AdsType::rewarded, p, AdsStatus::fail}}},
    };
  }

  /// Shows a rewarded ad at `p` (loaded or not) and checks what `c` says comes of it. The
  /// facade hands the dismissal callback only to the adapters that take one
  /// (`takesDismissal`, AppLovin MAX); with the others it is never called.
  void ExpectRewardedOutcome(const Outcome& c, Ads::AdsPlacement p, bool takesDismissal = false) {
    seen.clear();
    int rewards = 0, dismissals = 0;
    Ads::VantorAdsManager::ShowRewarded([&] { ++rewards; }, p, [&] { ++dismissals; });
    t.Seconds(3);  // plays and closes
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().event, "availability");
    EXPECT_EQ(std::vector<SeenAd>(seen.begin() + 1, seen.end()), c.events);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(dismissals, takesDismissal ? c.dismissals : 0);
  }

  size_t CountLogged(std::string_view fragment) {
    size_t n = 0;
    for (const auto& e : t.rt.GetLog().Memory().Entries()) n += e.text.find(fragment) != std::string::npos;
    return n;
  }

  TempDir dir;
  TestRuntime t;
  std::vector<SeenAd> seen;
};

/// A run with `Manager`'s adapter (AppLovinMaxManager, IronSourceAdsManager,
/// MopubAdsManager) installed over the simulated SDK of `sdkName`, not started yet:
/// `script` sets the SDK's ads first, as a start-up load takes the first one.
template <class Manager>
struct AdapterRun : AdsAdapterRun {
  AdapterRun(const std::string& tag, Ads::AdsProvider provider, const char* sdkName,
             const std::function<void(Ads::SimulatedMediationSdk&)>& script = {})
      : AdsAdapterRun(tag, provider), sdk(Ads::SimulatedSdkFor(t.rt, sdkName)) {
    if (script) script(*sdk);
    Manager::BindSdk(sdk);
    Ads::VantorAdsManager::SetAdapter(provider, Manager::MakeAdapter());
  }
  std::shared_ptr<Ads::SimulatedMediationSdk> sdk;
};

}  // namespace palvo_test
