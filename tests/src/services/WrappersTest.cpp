/*
 * Checks the thin service wrappers by their log lines and by the answers they give. The Tenjin
 * cases cross editor mode with a stored cohort, and the other test covers wrappers with no kit
 * behind them. Each runtime gets its own data directory, so stored preferences do not pass from
 * one case to the next.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/AppsFlyerService.h"
#include "services/TenjinService.h"
#include "services/VantorAbTestManager.h"
#include "services/ZolmarKitWrapper.h"
#include "src/services/ServicesTestSupport.h"

namespace {

using engine::LogLevel;
using namespace Vantor::AppSDK::Services::GameAnalytics;
using Vantor::AppSDK::VantorAbTestManager;

TEST(WrappersTest, TenjinLogsThePlayersCohortOnlyWhenOneIsStored) {
  struct Case {
    bool editor, stored;
    std::vector<std::string> logged, notLogged;
  } cases[] = {
      {false, true, {"[Vantor] TenjinService start initialize", "[Vantor] AB test subversion: 2 , Player cohort: 2"}, {}},
      {false, false, {"[Vantor] TenjinService start initialize"}, {"AB test subversion"}},
      {true, true, {"[Vantor] TenjinService not initialize in Editor"}, {"start initialize"}},
  };
  for (const Case& c : cases) {
    palvo_test::TempDir dir("tenjin");
    palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
    // Editor mode has to be set before the service starts, because it decides whether
    // initialization happens at all.
    t.rt.GetApplication().SetEditor(c.editor);
    Vantor::Casual::SDK::CohortData control, test;
    control.CohortName = "Control";
    test.CohortName = "Test";
    test.CohortIndex = 2;
    // The cohort is stored before the list is handed over. Its index is 2, which is the number
    // both parts of the expected log line show.
    if (c.stored) engine::PlayerPrefs::SetString("cohort", "Test");
    VantorAbTestManager::InitializeCohorts_RemoteGenerating({control, test});
    TenjinService::InitializeService("key");
    for (auto& text : c.logged) EXPECT_TRUE(t.Logged(LogLevel::Info, text)) << text;
    for (auto& text : c.notLogged) EXPECT_FALSE(t.Logged(LogLevel::Info, text)) << text;
    // The editor case comes last, after two cases that did initialize, so the flag must not carry
    // over from an earlier runtime.
    EXPECT_EQ(TenjinService::IsInitialized(), !c.editor);
  }
}

TEST(WrappersTest, UnconnectedKitsAnswerNoAndKeepWhatTheyAreGiven) {
  palvo_test::TempDir dir("wrappers");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  EXPECT_FALSE(AppsFlyerService::IsDebug());
  AppsFlyerService::SetIsDebug(true);
  EXPECT_TRUE(AppsFlyerService::IsDebug());
  using Vantor::AppSDK::Services::ZolmarKitWrapper;
  EXPECT_FALSE(ZolmarKitWrapper::IsRewardedVideoAvailable());
  EXPECT_FALSE(ZolmarKitWrapper::IsInterstitialAvailable());
  bool answered = false;
  ZolmarKitWrapper::RequestGdprApplicability([&](bool) { answered = true; });
  // Five frames give a deferred answer time to arrive; the callback must still not have been
  // called.
  t.Frames(5);
  EXPECT_FALSE(answered);
}

}  // namespace
