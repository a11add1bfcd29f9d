// The graphics manager on a cohort whose presets cover every group, a duplicate, an
// entry without settings and presets that are not listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include <glm/geometric.hpp>

#include "core/CoreTypes.h"
#include "core/GameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/setup/EngineTypes.h"
#include "gui/GraphicsManager.h"
#include "gui/GraphicsSettingsConfig.h"
#include "gui/GuiTypes.h"
#include "services/VantorAbTestManager.h"
#include "support/TestRuntime.h"

namespace palvo_test {
namespace {

using Vantor::Casual::SDK::GraphicsManager;
using Vantor::Casual::SDK::GraphicsPresetsEnum;
using engine::RenderSettings;

void ExpectColor(const engine::Color& actual, const engine::Color& expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "channel " << i;
}

// Holds the runtime in an optional so that a test can tear it down and build a new one halfway.
// camera and light point into that runtime, so after a rebuild Start has to run again before they
// are used.
class GraphicsManagerTest : public ::testing::Test {
 protected:
  // Types are registered before the runtime is created and before Start loads the config asset.
  // One test calls this repeatedly, so registering the same types again must stay harmless.
  void SetUp() override {
    engine::RegisterEngineTypes();
    Vantor::Casual::SDK::RegisterCoreTypes();
    Vantor::Casual::SDK::RegisterGuiTypes();
    // Process id and test name keep test runs side by side out of each other's data, for example
    // palvo_gui_4711_AppliesEveryMarkedGroup.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("palvo_gui_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    engine::RuntimeOptions o;
    o.assetsDir = PALVO_FIXTURES_DIR "/gui/assets";
    o.dataDir = dataDir_;
    t.emplace(o);
  }
  void TearDown() override {
    // The runtime goes first, so that it no longer uses the folder when that is deleted.
    t.reset();
    std::filesystem::remove_all(dataDir_);
  }

  /// A game manager on a cohort with the fixture presets (or none), and a graphics
  /// manager with a camera and a sun under a turned parent, as asked.
  GraphicsManager& Start(bool withPresets = true, bool withCamera = true, bool withLight = true) {
    Vantor::Casual::SDK::CohortData cohort;
    cohort.CohortName = "Control";
    if (withPresets) cohort.GraphicsPreset = t->rt.Assets().Load<Vantor::Casual::SDK::GraphicsSettingsConfig>("config/graphics");
    if (withPresets) {
      // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
      // in a function returning a reference.
      EXPECT_TRUE(cohort.GraphicsPreset) << "the fixture presets did not load";
    }
    // The list is in place before the game manager is created, and with a single cohort in it
    // there is no other to be chosen.
    Vantor::AppSDK::VantorAbTestManager::InitializeCohorts_RemoteGenerating({cohort});
    t->rt.CreateGameObject("GameManager")->AddComponent<Vantor::Casual::SDK::GameManager>();

    auto* gmObj = t->rt.CreateGameObject("GraphicsManager");
    auto* graphics = gmObj->AddComponent<GraphicsManager>();
    if (withCamera) camera = t->rt.CreateGameObject("Camera")->AddComponent<engine::Camera>();
    if (withLight) {
      engine::GameObject* rig = t->rt.CreateGameObject("SunRig");
      rig->transform().SetLocalEulerAngles({0, 45, 0});  // the preset's rotation is a world one
      engine::GameObject* sun = t->rt.CreateGameObject("Sun");
      sun->transform().SetParent(&rig->transform(), false);
      light = sun->AddComponent<engine::Light>();
    }
    // What was not asked for is still null here, which gives the manager a missing camera or
    // light.
    graphics->MainCamera = camera;
    graphics->DirectionalLight = light;
    t->Frames(1);
    return *graphics;
  }

  bool LoggedError(const std::string& text) { return t->Logged(engine::LogLevel::Error, text); }

  std::optional<TestRuntime> t;
  engine::Camera* camera = nullptr;
  engine::Light* light = nullptr;

 private:
  std::filesystem::path dataDir_;
};

TEST_F(GraphicsManagerTest, AppliesEveryMarkedGroup) {
  GraphicsManager& g = Start();
  g.ChangePreset(GraphicsPresetsEnum::Preset_1);

  // The expected numbers repeat the fixture asset config/graphics, so the two have to be changed
  // together.
  EXPECT_TRUE(RenderSettings::fog());
  ExpectColor(RenderSettings::fogColor(), {0.2f, 0.4f, 0.6f, 1});
  EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 12);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 48);
  ExpectColor(camera->backgroundColor, {0.1f, 0.2f, 0.3f, 1});
  ExpectColor(light->color, {1, 0.9f, 0.8f, 1});
  EXPECT_FLOAT_EQ(light->intensity, 1.4f);
  EXPECT_EQ(light->shadows, engine::LightShadows::Soft);
  // Turned to +X and pitched 30 degrees down in the world, whatever its parent's turn.
  glm::vec3 forward = light->transform().forward();
  // cos 30 is 0.866 and -sin 30 is -0.5. Had the rotation been set relative to the parent, its 45
  // degrees would add to the turn and spread the 0.866 over x and z, about 0.61 each in size.
  EXPECT_NEAR(forward.x, 0.866f, 1e-3f) << forward.x << ", " << forward.y << ", " << forward.z;
  EXPECT_NEAR(forward.y, -0.5f, 1e-3f);
  EXPECT_NEAR(forward.z, 0.f, 1e-3f);
  ExpectColor(RenderSettings::ambientSkyColor(), {0.3f, 0.35f, 0.4f, 1});
}

TEST_F(GraphicsManagerTest, OnlyTheMarkedGroupsChangeAndTheFirstDuplicateWins) {
  GraphicsManager& g = Start();
  g.ChangePreset(GraphicsPresetsEnum::Preset_1);
  // Preset_1 ran first to give the groups known values; what Preset_2 leaves alone must still show
  // them, such as the fog end of 48 and the light intensity of 1.4.
  g.ChangePreset(GraphicsPresetsEnum::Preset_2);  // ambient only, from the first of its two entries

  ExpectColor(RenderSettings::ambientSkyColor(), {1, 0, 0, 1});
  EXPECT_TRUE(RenderSettings::fog()) << "the unused second entry switched the fog off";
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 48);
  ExpectColor(camera->backgroundColor, {0.1f, 0.2f, 0.3f, 1});
  EXPECT_FLOAT_EQ(light->intensity, 1.4f);

  // The reverse check: fog, camera and light change, while the ambient keeps the red that Preset_2
  // set.
  g.ChangePreset(GraphicsPresetsEnum::Preset_4);  // everything but the ambient
  EXPECT_FALSE(RenderSettings::fog());
  ExpectColor(camera->backgroundColor, {1, 0, 0, 1});
  ExpectColor(light->color, {0, 1, 0, 1});
  EXPECT_EQ(light->shadows, engine::LightShadows::Hard);
  ExpectColor(RenderSettings::ambientSkyColor(), {1, 0, 0, 1});
  EXPECT_FALSE(t->rt.GetLog().Memory().Contains(engine::LogLevel::Error, "graphics"));
}

TEST_F(GraphicsManagerTest, APresetWithoutSettingsIsRefusedWithItsName) {
  // One refused request: whether the cohort gets presets at all, the preset asked for and the
  // error it must log. A value without a name, such as 12, is reported by its number.
  struct Case {
    bool withPresets;
    GraphicsPresetsEnum preset;
    const char* message;
  };
  const Case cases[] = {
      {true, GraphicsPresetsEnum::Default, "No graphics settings found for Default preset"},
      {true, GraphicsPresetsEnum::Preset_3, "No graphics settings found for Preset_3 preset"},  // entry, no settings
      {true, GraphicsPresetsEnum::Preset_7, "No graphics settings found for Preset_7 preset"},
      {true, static_cast<GraphicsPresetsEnum>(12), "No graphics settings found for 12 preset"},
      {false, GraphicsPresetsEnum::Preset_1, "No graphics settings found for Preset_1 preset"},  // cohort has none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case gets a new runtime, so an error logged by an earlier case cannot satisfy the check
    // of a later one.
    TearDown();
    SetUp();
    GraphicsManager& g = Start(c.withPresets);
    // Marker colours set after Start, so that their survival shows that a refused preset changed
    // neither the ambient nor the camera.
    RenderSettings::SetAmbientSkyColor({0.5f, 0.5f, 0.5f, 1});
    camera->backgroundColor = {0, 0, 1, 1};
    g.ChangePreset(c.preset);
    EXPECT_TRUE(LoggedError(c.message));
    ExpectColor(RenderSettings::ambientSkyColor(), {0.5f, 0.5f, 0.5f, 1});
    ExpectColor(camera->backgroundColor, {0, 0, 1, 1});
  }
}

TEST_F(GraphicsManagerTest, AMissingCameraOrLightSkipsOnlyItsOwnGroup) {
  GraphicsManager& g = Start(true, /*withCamera=*/false, /*withLight=*/false);
  g.ChangePreset(GraphicsPresetsEnum::Preset_1);

  EXPECT_TRUE(LoggedError("Overriding camera settings failed: No camera specified for GraphicsManager"));
  EXPECT_TRUE(
      LoggedError("Overriding directional light settings failed: No light source specified for GraphicsManager"));
  // Fog and ambient are global render settings that need neither object, so they are still
  // applied.
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 12);
  ExpectColor(RenderSettings::ambientSkyColor(), {0.3f, 0.35f, 0.4f, 1});
}

}  // namespace
}  // namespace palvo_test
