/*
 * Checks that the static RenderSettings calls show the state of the current run: a scene's
 * settings block is applied on load, bad entries are logged while good ones still apply, and a new
 * runtime starts with fog off again. The tests load a fixture scene through LoadSceneNow, then
 * read the statics and the log. One also runs a frame and reads the SceneView left in the
 * recorder.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneManager.h"
#include "engine/render/RenderSettings.h"
#include "support/RenderTestScene.h"

namespace {

using namespace engine;
using palvo_test::RenderTestScene;

RuntimeOptions Fixtures() {
  RuntimeOptions o;
  o.assetsDir = PALVO_FIXTURES_DIR "/render";
  return o;
}

TEST(RenderSettingsTest, EachSceneBringsItsSettingsBlockAndTheOthersTheDefaults) {
  RenderTestScene s(Fixtures());
  ASSERT_TRUE(s.t.rt.Scenes().LoadSceneNow("foggy"));
  EXPECT_TRUE(RenderSettings::fog());
  // 0x33, 0x66 and 0x99 over 255 are 0.2, 0.4 and 0.6.
  EXPECT_EQ(RenderSettings::fogColor(), Color(0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1));
  EXPECT_EQ(RenderSettings::fogMode(), FogMode::Exponential);
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.05f);
  EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 5);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 50);
  EXPECT_EQ(RenderSettings::ambientLight(), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(s.t.rt.GetLog().Memory().Count(), 0u) << "another system's key is left alone";

  // What a camera draws with follows the settings as they stand, set from code too.
  RenderSettings::SetFogEndDistance(70);
  s.t.Frames(1);
  const SceneView& view = s.Recorder().passes.at(0).view;
  EXPECT_TRUE(view.fog.enabled);
  EXPECT_EQ(view.fog.mode, FogMode::Exponential);
  EXPECT_FLOAT_EQ(view.fog.density, 0.05f);
  EXPECT_FLOAT_EQ(view.fog.end, 70);
  EXPECT_EQ(view.ambient, Color(0.1f, 0.2f, 0.3f, 1));

  // At this point the state holds the foggy scene's values plus the 70 set from code; the load has
  // to replace both with defaults.
  ASSERT_TRUE(s.t.rt.Scenes().LoadSceneNow("plain"));
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), RenderSettingsState{}.fogEndDistance);
  EXPECT_EQ(RenderSettings::ambientLight(), RenderSettingsState{}.ambientLight);
}

TEST(RenderSettingsTest, BadValuesAreReportedWithTheSceneAndKeyAndTheRestApply) {
  RenderTestScene s(Fixtures());
  ASSERT_TRUE(s.t.rt.Scenes().LoadSceneNow("broken_settings"));
  EXPECT_TRUE(s.t.Logged(LogLevel::Error, "scenes/broken_settings.json: settings.fog: expected a bool"));
  EXPECT_TRUE(s.t.Logged(LogLevel::Error, "scenes/broken_settings.json: settings.ambientLight:"));
  EXPECT_TRUE(s.t.Logged(LogLevel::Warning, "settings.fogColour: not a render setting"));
  // A rejected value leaves the default standing, while the valid 80 from the same scene still
  // gets through.
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::ambientLight(), RenderSettingsState{}.ambientLight);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 80);
}

TEST(RenderSettingsTest, EachRunHasItsOwn) {
  {
    // The inner scope destroys this runtime before the second one is made, so the two never
    // overlap.
    palvo_test::TestRuntime first;
    RenderSettings::SetFog(true);
  }
  palvo_test::TestRuntime second;
  EXPECT_FALSE(RenderSettings::fog());
}

}  // namespace
