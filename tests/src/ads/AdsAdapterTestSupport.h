#pragma once
// Shared by the provider adapters' tests: a run on a fresh data directory with a live
// scene, the facade bound to one provider, and every ad event written down.
#include <gtest/gtest.h>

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
         {{"started", AdsType::rewarded, p, AdsStatus::start}, {"watched", AdsType::rewarded, p, AdsStatus::canceled}}},
        {"no fill", noFill, 0, {{"started", AdsType::rewarded, p, AdsStatus::fail}}},
        {"show failure", showFails, 0, {{"started", AdsType::rewarded, p, AdsStatus::fail}}},
    };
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

}  // namespace palvo_test
