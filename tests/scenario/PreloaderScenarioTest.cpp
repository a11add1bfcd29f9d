// The shipped preloader on the shipped assets: services come up, the cohort is
// settled from the shipped settings, and the main scene follows the loader's wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/CommonGameConfig.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioModule.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiSystem.h"
#include "services/SceneLoaderCanvas.h"
#include "services/ServicesInitializer.h"
#include "services/VantorAbTestManager.h"
#include "services/VantorSettings.h"
#include "src/services/ServicesTestSupport.h"

namespace {

using Vantor::AppSDK::VantorAbTestManager;
using Vantor::AppSDK::VantorSettings;
using Vantor::Casual::SDK::CohortData;
using Vantor::Casual::SDK::CommonGameConfig;

TEST(PreloaderScenarioTest, ShippedPreloaderReachesTheMainSceneInTheSavedCohort) {
  struct Case {
    const char* stored;  // "" = a fresh install
    const char* cohort;
    const char* mainPreset;
  } cases[] = {{"", "Control", "common_control"}, {"Test", "Test", "common_test"}};
  for (const Case& c : cases) {
    palvo_test::TempDir data("preloader_scenario");
    palvo_test::TestRuntime t(palvo_test::OnData(data.path(), PALVO_ASSETS_DIR));
    engine::InstallUi(t.rt);                     // the main scene's joystick and interface are UI
    engine::InstallAudio(t.rt, /*headless=*/true);  // and its music and effects are clips
    if (*c.stored) engine::PlayerPrefs::SetString("cohort", c.stored);
    ASSERT_TRUE(t.rt.Scenes().LoadSceneNow("preloader"));
    t.Seconds(0.9);
    EXPECT_EQ(t.rt.Scenes().GetActiveScene()->name, "preloader");
    auto* loader = engine::FindObjectOfType<Vantor::AppSDK::SceneLoaderCanvas>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->ProgressBar) << "the shipped screen has its bar";
    EXPECT_EQ(loader->ProgressBar->fillAmount, 0.f);
    t.Seconds(0.3);
    EXPECT_EQ(t.rt.Scenes().GetActiveScene()->name, "main_scene") << c.cohort;
    EXPECT_TRUE(Vantor::AppSDK::Services::ServicesInitializer::InstanceExist());
    ASSERT_NE(VantorAbTestManager::ActiveCohort(), nullptr);
    EXPECT_EQ(VantorAbTestManager::GetActiveCohortName(), c.cohort);
    auto* config = CohortData::As<CommonGameConfig>(VantorAbTestManager::ActiveCohort()->MainPreset);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->name, c.mainPreset);
    EXPECT_TRUE(t.rt.Assets().Errors().empty()) << t.rt.Assets().Errors().front().ToString();
  }
}

TEST(PreloaderScenarioTest, ShippedSettingsPassTheirCheckAndTheCohortsDifferVisibly) {
  palvo_test::TempDir data("settings_scenario");
  palvo_test::TestRuntime t(palvo_test::OnData(data.path(), PALVO_ASSETS_DIR));
  auto* settings = t.rt.Assets().Load<VantorSettings>("VantorSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->CheckingSettings(), 0);
  EXPECT_TRUE(settings->PreloaderSceneEnabled);
  // Control and Test, then the QA cohorts that only a stored choice selects.
  ASSERT_EQ(settings->Cohorts.size(), 6u);
  for (const CohortData& c : settings->Cohorts)
    for (auto* preset : {&c.MainPreset, &c.SpecificPreset, &c.LevelsPreset, &c.PrizeMachinePreset})
      EXPECT_TRUE(*preset) << c.CohortName;
  auto* control = CohortData::As<CommonGameConfig>(settings->Cohorts[0].MainPreset);
  auto* test = CohortData::As<CommonGameConfig>(settings->Cohorts[1].MainPreset);
  ASSERT_TRUE(control && test);
  EXPECT_NE(control->GameCurrency, test->GameCurrency) << "the HUD shows a different counter";
  EXPECT_NE(control->GameProgressIndicator, test->GameProgressIndicator) << "and a different progress display";
  // Between them the QA cohorts reach every win and lose offer, on a provider with an adapter.
  std::set<Vantor::Casual::SDK::WinAdsMechanicType> wins;
  std::set<Vantor::Casual::SDK::LoseAdsMechanicType> loses;
  for (size_t i = 2; i < settings->Cohorts.size(); ++i) {
    auto* qa = CohortData::As<CommonGameConfig>(settings->Cohorts[i].MainPreset);
    ASSERT_NE(qa, nullptr) << settings->Cohorts[i].CohortName;
    EXPECT_EQ(qa->CurrentAdsProvider, Vantor::AppSDK::Services::Ads::AdsProvider::ApplovinMax);
    wins.insert(qa->WinAdsMechanic);
    loses.insert(qa->LoseAdsMechanic);
  }
  EXPECT_EQ(wins.size(), 3u) << "multiply, accumulation and both (the control cohort has none)";
  EXPECT_EQ(loses.size(), 2u) << "skip and revive (the control cohort has none)";
  // And one of them reaches the ads chests and the prize machine.
  const bool rewards = std::any_of(settings->Cohorts.begin(), settings->Cohorts.end(), [](const CohortData& c) {
    auto* config = CohortData::As<CommonGameConfig>(c.MainPreset);
    return config && config->AdsChestsMechanicEnabled &&
           config->GameCurrency == Vantor::Casual::SDK::CurrencyTypeEnum::CoinsAndKeys;
  });
  EXPECT_TRUE(rewards);
}

}  // namespace
