/*
 * Runs the services start-up from a small assets folder written to disk and follows it from the
 * preloader scene to the main scene. Each test shapes the folder through a Fixture, loads
 * "preloader" or "main_scene" on a fresh runtime and steps game time by frames or seconds. The
 * results are read back from the in-memory log, the active scene, the settled cohort and the
 * loading screen's operation and bar. The files must exist before the runtime loads a scene from
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/SdkLogger.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiImage.h"
#include "services/SceneLoaderCanvas.h"
#include "services/ServicesInitializer.h"
#include "services/VantorAbTestManager.h"
#include "src/services/ServicesTestSupport.h"

namespace {

using engine::LogLevel;
using Vantor::AppSDK::SceneLoaderCanvas;
using Vantor::AppSDK::VantorAbTestManager;
using Vantor::AppSDK::VantorSettings;
using Vantor::AppSDK::Services::ServicesInitializer;
namespace fs = std::filesystem;

// Describes one variant of the assets folder. The defaults give the full path: preloader on, logs
// on, loading screen and main scene present. A test overrides just the part it is about.
struct Fixture {
  // Spliced into the settings JSON directly before a comma and the Cohorts list, so it must hold
  // at least one field and must not end in a comma.
  std::string settingsFields = R"("PreloaderSceneEnabled": true, "LogsIsEnabled": true)";
  bool loaderTemplate = true;
  bool mainScene = true;
  bool secondInitializerInMain = false;
};

// A small assets folder: settings with two cohorts whose presets are assets of
// their own, the loading-screen template, the preloader and a main scene.
void Write(const fs::path& root, const Fixture& f) {
  fs::create_directories(root / "config");
  fs::create_directories(root / "templates");
  fs::create_directories(root / "scenes");
  std::ofstream(root / "config/control_preset.json") << R"({"type": "ScriptableObject", "fields": {"name": "control"}})";
  std::ofstream(root / "config/test_preset.json") << R"({"type": "ScriptableObject", "fields": {"name": "test"}})";
  std::ofstream(root / "config/VantorSettings.json") << R"({"type": "VantorSettings", "fields": {)" << f.settingsFields
                                                     << R"(, "Cohorts": [
      {"CohortName": "Control", "CohortIndex": 0, "MainPreset": "@config/control_preset"},
      {"CohortName": "Test", "CohortIndex": 1, "MainPreset": "@config/test_preset"}]}})";
  // Delay is the wait in seconds before loading begins, and "#fill" ties ProgressBar to the child
  // with that id, whose fill starts at 0.
  if (f.loaderTemplate)
    std::ofstream(root / "templates/SceneLoaderCanvas.json")
        << R"({"root": {"name": "SceneLoaderCanvas",
                "components": [{"type": "SceneLoaderCanvas", "fields": {"Delay": 1, "ProgressBar": "#fill"}}],
                "children": [{"id": "fill", "name": "Fill", "components": [
                  {"type": "RectTransform"}, {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0}}]}]}})";
  std::ofstream(root / "scenes/preloader.json") << R"({"settings": {}, "objects": [
      {"name": "Services", "components": [{"type": "ServicesInitializer", "fields": {"_settings": "@config/VantorSettings"}}]}]})";
  if (f.mainScene) {
    // The extra object goes after "Main" in the objects array, so its text starts with the
    // separating comma.
    std::string extra = f.secondInitializerInMain
                            ? R"(, {"name": "Services2", "components": [{"type": "ServicesInitializer", "fields": {"_settings": "@VantorSettings"}}]})"
                            : "";
    std::ofstream(root / "scenes/main_scene.json") << R"({"settings": {}, "objects": [{"name": "Main"})" << extra
                                                   << "]}";
  }
}

class ServicesInitializerTest : public testing::Test {
 protected:
  // Writes the files first, then builds the runtime on them and loads the preloader. No frame has
  // run when this returns, so a test sees what loading alone has done.
  void Start(const Fixture& f) {
    Write(assets.path(), f);
    t = std::make_unique<palvo_test::TestRuntime>(palvo_test::OnData(data.path(), assets.path()));
    ASSERT_TRUE(t->rt.Scenes().LoadSceneNow("preloader"));
  }
  std::string ActiveScene() {
    engine::Scene* s = t->rt.Scenes().GetActiveScene();
    return s ? s->name : "";
  }
  // Counts log entries of every level that contain the fragment, so a test can prove that
  // something was logged exactly once or not at all.
  int Count(const std::string& fragment) {
    int n = 0;
    for (auto& e : t->rt.GetLog().Memory().Entries())
      if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  // Members are destroyed in reverse order: the runtime goes first, while both directories still
  // exist, and the directories are removed after it.
  palvo_test::TempDir assets{"svc_assets"};
  palvo_test::TempDir data{"svc_data"};
  std::unique_ptr<palvo_test::TestRuntime> t;
};

TEST_F(ServicesInitializerTest, SettlesTheCohortAndLoadsTheMainSceneAfterTheLoadersWait) {
  Start({});
  EXPECT_TRUE(t->Logged(LogLevel::Info, "VantorSDK Initialization with Quilla"));
  t->Frames(1);  // the start step
  EXPECT_TRUE(t->Logged(LogLevel::Info, "[Vantor] Initialize cohort"));
  EXPECT_TRUE(t->Logged(LogLevel::Info, "[Vantor] Initialized cohort "));
  EXPECT_TRUE(t->Logged(LogLevel::Info, "[Vantor] Load main scene"));
  ASSERT_NE(VantorAbTestManager::ActiveCohort(), nullptr);
  EXPECT_EQ(VantorAbTestManager::GetActiveCohortName(), "Control");
  auto* preset = VantorAbTestManager::ActiveCohort()->MainPreset.Get();
  ASSERT_NE(preset, nullptr) << "the cohort's presets come from their own assets";
  EXPECT_EQ(preset->name, "control");

  auto* loader = engine::FindObjectOfType<SceneLoaderCanvas>();
  ASSERT_NE(loader, nullptr);
  // The clock is read after the start step, which has already logged the scene load. The limit of
  // 5 s ends the loop if the operation never appears, and the assertion after it then reports
  // that.
  const double started = t->rt.GetTime().time_;
  while (!loader->LoadingOperation && t->rt.GetTime().time_ < started + 5) t->Frames(1);
  ASSERT_TRUE(loader->LoadingOperation);
  const double waited = t->rt.GetTime().time_ - started;
  EXPECT_GE(waited, 1.0 - 1e-9) << "loading waits one second of game time";
  // The upper bound is one and a half steps of 1/60 s past the delay: being one step late passes,
  // two steps late fails.
  EXPECT_LT(waited, 1.0 + 1.5 / 60);
  // Shared ownership keeps the operation readable after the switch, when the loader that held it
  // is gone with the preloader.
  std::shared_ptr<engine::AsyncOperation> op = loader->LoadingOperation;
  engine::UiImage* bar = loader->ProgressBar.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->fillAmount, 0.f);
  // Held back from switching, the read scene waits and the bar shows how far it got.
  op->allowSceneActivation = false;
  t->Frames(2);
  EXPECT_EQ(ActiveScene(), "preloader");
  EXPECT_EQ(op->progress, 0.9f);
  EXPECT_EQ(bar->fillAmount, 0.9f);
  op->allowSceneActivation = true;
  // One frame after activation is allowed, the switch must be complete: the new scene active, the
  // operation done and progress moved from 0.9 to 1.
  t->Frames(1);
  EXPECT_EQ(ActiveScene(), "main_scene");
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.f);
  EXPECT_EQ(engine::FindObjectOfType<SceneLoaderCanvas>(), nullptr) << "the loading screen went with the preloader";
  ASSERT_TRUE(ServicesInitializer::InstanceExist());
  EXPECT_EQ(ServicesInitializer::Instance()->gameObject().name(), "Services") << "the initializer survives";
}

// The main scene brings an initializer of its own while the first one is still alive. The single
// count of each log line shows that the start-up did not run again, and the one remaining object
// shows that the second did not stay.
TEST_F(ServicesInitializerTest, SecondInitializerInALaterSceneDoesNothing) {
  Start({.secondInitializerInMain = true});
  t->Seconds(3);
  ASSERT_EQ(ActiveScene(), "main_scene");
  t->Frames(2);
  EXPECT_EQ(Count("VantorSDK Initialization with Quilla"), 1);
  // The fragment does not match the "Initialized cohort" line, which has a "d" before the space,
  // so one run counts as 1 and not 2.
  EXPECT_EQ(Count("Initialize cohort"), 1);
  EXPECT_EQ(Count("Load main scene"), 1);
  EXPECT_EQ(engine::FindObjectsOfType<ServicesInitializer>().size(), 1u);
}

TEST_F(ServicesInitializerTest, WithLogsOffOnlyTheFirstLineIsWritten) {
  Start({.settingsFields = R"("PreloaderSceneEnabled": true, "LogsIsEnabled": false)"});
  t->Seconds(3);
  EXPECT_EQ(ActiveScene(), "main_scene");
  EXPECT_TRUE(t->Logged(LogLevel::Info, "VantorSDK Initialization with Quilla"));
  // The first line reads "VantorSDK" without the bracketed tag, so it can be present while this
  // count is zero.
  EXPECT_EQ(Count("[Vantor]"), 0);
  EXPECT_FALSE(Vantor::AppSDK::Core::SdkLogger::EnabledLogs());
}

// A frame rate value alone is not enough: without the override flag the target stays at -1, and
// with it the 30 is applied.
TEST_F(ServicesInitializerTest, FrameRateIsSetOnlyWhenTheSettingsOverrideIt) {
  struct Case {
    const char* fields;
    int expected;
  } cases[] = {
      {R"("TargetFrameRateAndroid": 30)", -1},
      {R"("OverrideTargetFrameRateAndroid": true, "TargetFrameRateAndroid": 30)", 30},
  };
  for (const Case& c : cases) {
    // Assigning a new runtime would construct it before destroying the old one, so the old one is
    // released first and the two never overlap.
    t.reset();
    Start({.settingsFields = c.fields});
    // Checked with no frame run, so the rate has to be applied by the time the preloader has
    // loaded.
    EXPECT_EQ(engine::Application::Current().TargetFrameRate(), c.expected) << c.fields;
  }
}

// Leaving PreloaderSceneEnabled out counts as off. The cohort is still settled, but three seconds
// later the preloader is still the active scene.
TEST_F(ServicesInitializerTest, WithoutThePreloaderSceneTheCohortIsSettledAndNoSceneLoads) {
  Start({.settingsFields = R"("LogsIsEnabled": true)"});
  t->Seconds(3);
  EXPECT_EQ(ActiveScene(), "preloader");
  EXPECT_EQ(VantorAbTestManager::GetActiveCohortName(), "Control");
  EXPECT_EQ(Count("Load main scene"), 0);
}

TEST_F(ServicesInitializerTest, MissingLoadingScreenStillReachesTheMainScene) {
  Start({.loaderTemplate = false});
  // One second is no longer than the loading screen's own Delay, so the fallback has to load the
  // scene without that wait.
  t->Seconds(1);
  EXPECT_TRUE(t->Logged(LogLevel::Error, "\"SceneLoaderCanvas\" is missing"));
  EXPECT_EQ(ActiveScene(), "main_scene");
}

// A finished operation is not the same as a successful one: isDone turns true even though the
// scene file does not exist, while progress and the bar must stay below 1. The loader can still be
// found because the preloader was never replaced.
TEST_F(ServicesInitializerTest, FailedMainSceneLoadIsReportedAndTheBarDoesNotClaimSuccess) {
  Start({.mainScene = false});
  t->Seconds(3);
  EXPECT_EQ(ActiveScene(), "preloader");
  auto* loader = engine::FindObjectOfType<SceneLoaderCanvas>();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->LoadingOperation && loader->LoadingOperation->isDone);
  EXPECT_LT(loader->GetProgress(), 1.f);
  EXPECT_LT(loader->ProgressBar->fillAmount, 1.f) << "a failed load is not shown as done";
  EXPECT_EQ(Count("SceneLoaderCanvas: the scene 'main_scene' could not be loaded"), 1);
}

// Here main_scene is loaded directly and holds no initializer, so the cohorts have to come from
// the settings asset. The stored name "Test" wins over "Control", which the other tests get with
// nothing stored.
TEST_F(ServicesInitializerTest, RunWithoutThePreloaderCanSettleItsCohortFromTheSettingsResource) {
  Write(assets.path(), {});
  palvo_test::TestRuntime run(palvo_test::OnData(data.path(), assets.path()));
  engine::PlayerPrefs::SetString("cohort", "Test");
  ASSERT_TRUE(run.rt.Scenes().LoadSceneNow("main_scene"));
  ServicesInitializer::EnsureCohortSettled();
  // The second call must find the cohort settled and do nothing, which the single "Active Cohort
  // ->" entry confirms.
  ServicesInitializer::EnsureCohortSettled();
  EXPECT_EQ(VantorAbTestManager::GetActiveCohortName(), "Test");
  int settled = 0;
  for (auto& e : run.rt.GetLog().Memory().Entries())
    if (e.text.find("Active Cohort ->") != std::string::npos) ++settled;
  EXPECT_EQ(settled, 1);
}

}  // namespace
