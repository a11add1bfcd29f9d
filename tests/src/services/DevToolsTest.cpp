/*
 * Drives the developer tools on the shipped templates: the panel that overrides cohort and level,
 * the frame rate readout, and the canvas that stands in for full-screen ads in the editor. The
 * fixture brings up a runtime flagged as editor, the UI and a scene; the tests then instantiate a
 * template or start the ad manager, act through the GUI handlers, and read back preferences,
 * labels, object states and the log.
 */
#include <gtest/gtest.h>

#include "ads/AppLovinMaxManager.h"
#include "ads/SimulatedMediationSdk.h"
#include "ads/VantorAdsManager.h"
#include "ads/VantorFakeEditorAdsCanvas.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "services/FrameRateCounterComponent.h"
#include "services/VANTOR_DEV_CANVAS.h"
#include "src/services/ServicesTestSupport.h"

namespace {

using namespace Vantor::Casual::SDK;
using Vantor::AppSDK::Dev::FrameRateCounterComponent;
using engine::LogLevel;

// A run over the shipped assets, as the editor, with the UI and one template up.
class DevToolsTest : public testing::Test {
 protected:
  DevToolsTest() : t(palvo_test::OnData(data.path(), PALVO_ASSETS_DIR)) {
    // GameStart in the ad test depends on this flag to bring up the fake canvases.
    t.rt.GetApplication().SetEditor(true);
    engine::InstallUi(t.rt);
    t.rt.CreateScene("dev", true);
  }
  // A template that does not load gives nullptr, which the caller can assert on.
  engine::GameObject* Make(const char* path) {
    engine::GameObject* tmpl = t.rt.Assets().LoadTemplate(path);
    return tmpl ? engine::Instantiate(*tmpl) : nullptr;
  }
  // The text goes through the input module, so the field's own character filter applies, unlike
  // with a direct assignment. The frame has to run while the field is still active, or the typed
  // text would not reach it.
  void Type(engine::InputField& field, const std::string& text) {
    field.ActivateInputField();
    t.rt.GetInput().TypeText(text);
    t.Frames(1);
    field.DeactivateInputField();
  }
  // Counts log entries that contain the fragment; two hits in one entry count once. The log grows
  // over the whole test, so a repeated message has to be measured against an earlier count.
  size_t Count(std::string_view fragment) {
    size_t n = 0;
    for (const auto& e : t.rt.GetLog().Memory().Entries()) n += e.text.find(fragment) != std::string::npos;
    return n;
  }

  // Must stay above `t`: members are built in the order of declaration, and the runtime is built
  // from data.path().
  palvo_test::TempDir data{"devtools"};
  palvo_test::TestRuntime t;
};

TEST_F(DevToolsTest, TheCohortTypedIntoThePanelIsStoredAsTypedAndAnEmptyOneIsRefused) {
  engine::GameObject* canvas = Make("templates/services/DevCanvas");
  ASSERT_NE(canvas, nullptr);
  auto* panel = canvas->GetComponent<VANTOR_DEV_CANVAS>();
  ASSERT_NE(panel, nullptr);
  t.Frames(1);
  panel->ApplyCohort_GUIAction();
  EXPECT_FALSE(t.rt.Prefs().HasKey("cohort"));
  EXPECT_TRUE(t.Logged(LogLevel::Error, "Invalid cohort name"));

  Type(*panel->_cohort, "Test");
  EXPECT_EQ(panel->_cohort->text, "Test");
  panel->ApplyCohort_GUIAction();
  EXPECT_EQ(t.rt.Prefs().GetString("cohort"), "Test") << "typed text keeps its case";

  // Fills the dropdown and the level text. Entry 0 is Control, so applying the dropdown choice
  // replaces the Test that was typed before.
  panel->Initialize_GUIAction();
  EXPECT_EQ(panel->_dropdownCohorts->options.front(), "Control");
  EXPECT_EQ(panel->_currentLevel->text, "Level 1");
  panel->_dropdownCohorts->SetValue(0);
  panel->ApplyCohort_V2_GUIAction();
  EXPECT_EQ(t.rt.Prefs().GetString("cohort"), "Control");
}

TEST_F(DevToolsTest, OnlyAWholePositiveLevelNumberIsStored) {
  engine::GameObject* canvas = Make("templates/services/DevCanvas");
  auto* panel = canvas->GetComponent<VANTOR_DEV_CANVAS>();
  t.Frames(1);
  // The shipped field takes digits only; a free text field shows the parse itself.
  panel->_level->contentType = engine::InputContentType::Standard;
  // The texts fail in different ways: nothing, zero, a negative, letters, digits with a tail, a
  // leading space, a plus sign, and a number too large for a 32-bit int. A parser that stops at
  // the first bad character would wrongly take "12abc" as 12.
  for (const char* bad : {"", "0", "-3", "abc", "12abc", " 12", "+7", "99999999999"}) {
    SCOPED_TRACE(bad);
    panel->_level->SetTextWithoutNotify("");
    if (*bad) Type(*panel->_level, bad);
    // The same message comes in each round, so a plain search of the log would pass from the
    // second round on; just the increase by one proves this refusal.
    const size_t before = Count("Invalid new level index");
    panel->ApplyLevel_GUIAction();
    EXPECT_EQ(Count("Invalid new level index"), before + 1);
    EXPECT_FALSE(t.rt.Prefs().HasKey("clevel"));
  }
  panel->_level->SetTextWithoutNotify("");
  Type(*panel->_level, "12");
  panel->ApplyLevel_GUIAction();
  EXPECT_EQ(t.rt.Prefs().GetInt("clevel"), 12);

  panel->_level->contentType = engine::InputContentType::IntegerNumber;
  panel->_level->SetTextWithoutNotify("");
  Type(*panel->_level, "7x");
  EXPECT_EQ(panel->_level->text, "7") << "the shipped field drops the letter as it is typed";
}

TEST_F(DevToolsTest, TheFrameRateReadoutSmoothsFromZeroTowardsTheFrameTime) {
  engine::GameObject* canvas = Make("templates/services/DevCanvas");
  auto* counter = canvas->GetComponent<FrameRateCounterComponent>();
  ASSERT_NE(counter, nullptr);
  t.rt.Tick(0.02);
  EXPECT_FALSE(counter->IsActive);
  counter->_toggle->SetIsOn(true);  // the toggle calls Activate
  ASSERT_TRUE(counter->IsActive);
  // One frame of 20 ms moves the average part of the way up from 0, so it still reads below 20 ms
  // and above 50 fps. After 200 more frames it has settled at 0.02 s.
  t.rt.Tick(0.02);
  EXPECT_LT(counter->deltaTime * 1000, 20.f) << "the average restarts from 0";
  EXPECT_GT(1 / counter->deltaTime, 50.f);
  for (int i = 0; i < 200; ++i) t.rt.Tick(0.02);
  EXPECT_NEAR(counter->deltaTime, 0.02f, 1e-5f);
  EXPECT_EQ(FrameRateCounterComponent::Readout(counter->deltaTime, 0.02f), "20.0 ms (50 fps  0.02)");
  auto* ui = t.rt.GetModule<engine::UiSystem>();
  ASSERT_EQ(ui->LabelCount(), 1u);
  const auto& label = ui->Labels().front();
  // Two percent of the screen height in whole numbers: a height of 1080 gives 2160 / 100 = 21, not
  // 21.6.
  EXPECT_EQ(label.fontSize, static_cast<float>(static_cast<int>(ui->ScreenSize().y) * 2 / 100));
  EXPECT_EQ(label.color, engine::Color(0, 0, 0.5f, 1));
  // The label is gone after the next tick, so it has to be drawn anew in each frame and does not
  // linger.
  counter->_toggle->SetIsOn(false);
  t.rt.Tick(0.02);
  EXPECT_EQ(ui->LabelCount(), 0u);
}

TEST_F(DevToolsTest, TheFakeFullScreenCanvasShowsWhatTheSdkPlaysAndItsCloseButtonEndsTheAd) {
  namespace Ads = Vantor::AppSDK::Services::Ads;
  auto sdk = Ads::SimulatedSdkFor(t.rt, "AppLovin MAX");
  // Keeps the simulated ad up after its play time, which separates the moment of the reward from
  // the moment of closing.
  sdk->SetWaitForClose(true);
  Ads::AppLovinMaxManager::BindSdk(sdk);
  Ads::VantorAdsManager::BindGame({[] { return Ads::AdsProvider::ApplovinMax; }, [] { return false; },
                                   [] { return true; }, [] { return 1; }});
  Ads::VantorAdsManager::SetAdapter(Ads::AdsProvider::ApplovinMax, Ads::AppLovinMaxManager::MakeAdapter());
  Ads::AppLovinMaxManager::InitializeService({});
  Ads::AppLovinMaxManager::PreloadAds();
  Ads::VantorAdsManager::GameStart();  // as the editor: the fake canvases
  auto* page = Vantor::AppSDK::VantorFakeFSEditorAdsCanvas::Instance();
  ASSERT_NE(page, nullptr);
  t.Seconds(1);
  int rewards = 0;
  Ads::VantorAdsManager::ShowRewarded([&] { ++rewards; }, Ads::AdsPlacement::coins);
  t.Frames(3);
  ASSERT_TRUE(page->Canvas->activeSelf());
  EXPECT_TRUE(page->Rewarded->activeSelf());
  EXPECT_FALSE(page->Interstitial->activeSelf());
  EXPECT_EQ(page->ProviderName->text, "AppLovin MAX");
  t.Seconds(3);
  EXPECT_TRUE(page->Canvas->activeSelf()) << "it waits for the close button";
  EXPECT_EQ(rewards, 1) << "the reward came when the play time was over";
  // Closing ends the ad in the SDK as well as on the page, and must not pay a second time: the
  // count stays at 1.
  page->Close_GUIAction();
  t.Frames(2);
  EXPECT_FALSE(page->Canvas->activeSelf());
  EXPECT_FALSE(sdk->Playing());
  EXPECT_EQ(rewards, 1);
}

}  // namespace
