/*
 * Pins the configuration records that game data depends on: default values, field order, enum
 * numbers and the contents of the shipped cohort assets. Fields are read through the engine's type
 * information rather than by member access, so a renamed, added or reordered field shows up here.
 * The defaults table serves twice, against a config built in code and against the control cohort
 * loaded from disk. The fixture registers the types before each test and removes the data
 * directory afterwards; a test that needs assets asks it for a runtime on the shipped ones.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "GameTypes.h"
#include "core/CommonGameConfig.h"
#include "core/CoreTypes.h"
#include "core/LevelsPreset.h"
#include "core/SpecificConfigurationProfile.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/setup/EngineTypes.h"
#include "engine/ui/UiSystem.h"
#include "skins/mechanics/PrizeMachinePreset.h"
#include "support/TestRuntime.h"

namespace {

using namespace Vantor::Casual::SDK;
using engine::json;

// The serialised fields of an asset, in declaration order, as data writes them.
json FieldsOf(const engine::Object& asset) {
  json fields = json::object();
  engine::WriteContext wc;
  asset.GetType().ForEachField([&](const engine::FieldInfo& f) {
    // The name is skipped because it identifies the asset rather than configuring it; the defaults
    // table has no such key, so writing it would make each comparison fail.
    if (f.name != "name") fields[f.name] = f.write(&asset, wc);
  });
  return fields;
}

// Lists the field names as a vector, whose comparison depends on order. This lets a test pin the
// declaration order on its own, apart from the values that FieldsOf collects.
std::vector<std::string> FieldNames(const engine::TypeInfo& type) {
  std::vector<std::string> names;
  type.ForEachField([&](const engine::FieldInfo& f) {
    if (f.name != "name") names.push_back(f.name);
  });
  return names;
}

class ConfigRecordsTest : public ::testing::Test {
 protected:
  // The feedback records name effect templates, whose components must be known to load.
  void SetUp() override {
    engine::RegisterEngineTypes();
    palvo::RegisterGameTypes();
  }
  // A run on the shipped assets, with a data directory of its own.
  std::unique_ptr<palvo_test::TestRuntime> ShippedAssets() {
    // The process id keeps test processes that run at the same time out of each other's
    // directories. The path is stored in the fixture so that TearDown can find it.
    dataDir_ = std::filesystem::temp_directory_path() / ("palvo_config_" + std::to_string(::getpid()));
    engine::RuntimeOptions options;
    options.assetsDir = PALVO_ASSETS_DIR;
    options.dataDir = dataDir_;
    auto t = std::make_unique<palvo_test::TestRuntime>(options);
    engine::InstallUi(t->rt);  // the effect templates' sprites load through the UI module
    return t;
  }
  void TearDown() override {
    // The runtimes are locals of the test bodies and are gone by the time this runs, so nothing of
    // theirs still uses the directory. An empty path means the test never chose one, and there is
    // nothing to remove.
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
  }
  std::filesystem::path dataDir_;
};

// One table for two tests. A changed default has to be changed here as well, and it also moves
// what the control cohort is expected to hold.
const json kCommonDefaults = json::parse(R"({
  "GameCurrency": "NoCurrency", "CoinsForSmallCoin": 2, "CoinsForBigCoin": 20, "CoinsForAdsMultiplier": 3,
  "CoinsFromAds": 100, "GameHasScore": true, "ScorePerAction": 1, "ScorePerSpecialAction": 5,
  "GameHasSkins": false, "SkinCost": 100, "SkinAdditionalCostPerSkinCount": 100, "SkinMaxCost": 600,
  "RateAppAfterLevel": 3, "MinPercentForAccumulation": 7, "MaxPercentForAccumulation": 17,
  "AdsChestsMechanicEnabled": false, "ShowAdsChestsEveryLevels": 3, "CurrentAdsProvider": "NoAds",
  "InterstitialsEnabled": true, "InterstitialsFrequencyInLevels": 3, "DelayInSecondsBeforeFirstInterstitialAd": 30,
  "DelayInSecondsBetweenInterstitialAds": 30, "LoseAdsMechanic": "None", "WinAdsMechanic": "None",
  "UseSecondarySlotForAccumulatedSkins": false, "InAppsEnabled": true, "ShowSettingsButton": true,
  "VibrationSettings": true, "SoundsSettings": false, "MusicSettings": false, "ShowVibrationSwitcher": true,
  "RateAppActive": false, "ResetPlayerInstance": false, "GameProgressIndicator": "None",
  "EnvironmentTemplatesEnabled": false
})");

TEST_F(ConfigRecordsTest, AnEmptyCommonConfigCarriesTheDefaultsInDeclarationOrder) {
  // Set by hand because this test does not call ShippedAssets; storing it in the fixture's field
  // still gets the directory removed.
  dataDir_ = std::filesystem::temp_directory_path() / ("palvo_config_defaults_" + std::to_string(::getpid()));
  palvo_test::TestRuntime t({{}, dataDir_, 1});
  CommonGameConfig config;
  // The config is constructed directly instead of being loaded, so its type information is
  // attached here; FieldsOf reaches the fields through GetType.
  config.SetTypeInfo(&engine::TypeOf<CommonGameConfig>());
  EXPECT_EQ(FieldsOf(config), kCommonDefaults);
  const std::vector<std::string> order = {"GameCurrency",
                                          "CoinsForSmallCoin",
                                          "CoinsForBigCoin",
                                          "CoinsForAdsMultiplier",
                                          "CoinsFromAds",
                                          "GameHasScore",
                                          "ScorePerAction",
                                          "ScorePerSpecialAction",
                                          "GameHasSkins",
                                          "SkinCost",
                                          "SkinAdditionalCostPerSkinCount",
                                          "SkinMaxCost",
                                          "RateAppAfterLevel",
                                          "MinPercentForAccumulation",
                                          "MaxPercentForAccumulation",
                                          "AdsChestsMechanicEnabled",
                                          "ShowAdsChestsEveryLevels",
                                          "CurrentAdsProvider",
                                          "InterstitialsEnabled",
                                          "InterstitialsFrequencyInLevels",
                                          "DelayInSecondsBeforeFirstInterstitialAd",
                                          "DelayInSecondsBetweenInterstitialAds",
                                          "LoseAdsMechanic",
                                          "WinAdsMechanic",
                                          "UseSecondarySlotForAccumulatedSkins",
                                          "InAppsEnabled",
                                          "ShowSettingsButton",
                                          "VibrationSettings",
                                          "SoundsSettings",
                                          "MusicSettings",
                                          "ShowVibrationSwitcher",
                                          "RateAppActive",
                                          "ResetPlayerInstance",
                                          "GameProgressIndicator",
                                          "EnvironmentTemplatesEnabled"};
  // A field added to the record must be entered both in this list and in the defaults table, at
  // its place in the declaration.
  EXPECT_EQ(FieldNames(engine::TypeOf<CommonGameConfig>()), order);

  // Built without any asset, so these values come from the initial values in the code.
  const VibrationConfig vibration;
  EXPECT_EQ(vibration.CoinsCollectVibration, engine::HapticKind::MediumImpact);
  EXPECT_EQ(vibration.FailureVibration, engine::HapticKind::HeavyImpact);
  EXPECT_EQ(vibration.SkinSelectorVibration, engine::HapticKind::Selection);
}

TEST_F(ConfigRecordsTest, EnumerationsKeepTheir32BitValuesAndNames) {
  struct Case {
    const char* enumName;
    const char* valueName;
    int64_t value;
  };
  // The numbers are written out instead of being taken from the enums, so inserting or reordering
  // an enumerator fails here rather than silently changing what a stored number means.
  const Case cases[] = {
      {"CurrencyTypeEnum", "NoCurrency", 0},
      {"CurrencyTypeEnum", "Coins", 1},
      {"CurrencyTypeEnum", "CoinsAndKeys", 2},
      {"WinAdsMechanicType", "None", 0},
      {"WinAdsMechanicType", "CoinsMultiply", 1},
      {"WinAdsMechanicType", "Accumulation", 2},
      {"WinAdsMechanicType", "BothMechanics", 3},
      {"LoseAdsMechanicType", "None", 0},
      {"LoseAdsMechanicType", "Skip", 1},
      {"LoseAdsMechanicType", "Revive", 2},
      {"ProgressTypeEnum", "None", 0},
      {"ProgressTypeEnum", "ProgressBar", 1},
      {"ProgressTypeEnum", "Semaphore", 2},
      {"AudioClipsEnum", "Tap", 2},
      {"AudioClipsEnum", "Beep", 8},
      {"GameState", "Start", 0},
      {"GameState", "Done", 1},
      {"GameState", "Restart", 2},
      {"GameState", "Fail", 3},
      {"GameState", "Next", 4},
  };
  for (const Case& c : cases) {
    // The lookup goes by text through the registry, so it covers the registered names as well as
    // the C++ declarations.
    const engine::EnumInfo* info = engine::TypeRegistry::Instance().FindEnum(c.enumName);
    ASSERT_NE(info, nullptr) << c.enumName;
    const int64_t* value = info->ValueOf(c.valueName);
    // The lookup yields a pointer, so the test stops here on an unknown name before the value is
    // read through it.
    ASSERT_NE(value, nullptr) << c.enumName << "." << c.valueName;
    EXPECT_EQ(*value, c.value) << c.enumName << "." << c.valueName;
  }
  // Checked while compiling: a change of the underlying type to one of another size stops the
  // build, without any test being run.
  static_assert(sizeof(CurrencyTypeEnum) == 4 && sizeof(WinAdsMechanicType) == 4 && sizeof(LoseAdsMechanicType) == 4 &&
                sizeof(ProgressTypeEnum) == 4);
}

TEST_F(ConfigRecordsTest, ASoundIdPlaysTheClipAtItsFirstPosition) {
  AudioConfig audio;
  // Types and clips are matched by position. Tap stands at 0 and 2, so the first match gives
  // audio/Tap and not audio/Other. Water stands at 3, but the clips end at 2, so it has no clip.
  audio.AudioClipsTypes = {AudioClipsEnum::Tap, AudioClipsEnum::Beep, AudioClipsEnum::Tap, AudioClipsEnum::Water};
  audio.AudioClips = {"audio/Tap", "audio/Beep", "audio/Other"};
  ASSERT_NE(audio.GetClip(AudioClipsEnum::Tap), nullptr);
  EXPECT_EQ(*audio.GetClip(AudioClipsEnum::Tap), "audio/Tap");
  EXPECT_EQ(*audio.GetClip(AudioClipsEnum::Beep), "audio/Beep");
  EXPECT_EQ(audio.GetClip(AudioClipsEnum::Water), nullptr) << "the clip list is shorter";
  EXPECT_EQ(audio.GetClip(AudioClipsEnum::Impact), nullptr) << "not listed";
}

TEST_F(ConfigRecordsTest, ShippedCohortsLoadCleanlyAndDifferWhereThePlayerSeesIt) {
  auto t = ShippedAssets();
  auto& assets = t->rt.Assets();
  auto* commonControl = assets.Load<CommonGameConfig>("config/common_control");
  auto* commonTest = assets.Load<CommonGameConfig>("config/common_test");
  auto* levelsControl = assets.Load<LevelsPreset>("config/levels_control");
  auto* levelsTest = assets.Load<LevelsPreset>("config/levels_test");
  auto* specificControl = assets.Load<SpecificConfigurationProfile>("config/specific_control");
  auto* specificTest = assets.Load<SpecificConfigurationProfile>("config/specific_test");
  auto* prize = assets.Load<Mechanics::PrizeMachinePreset>("config/prize_machine");
  // Load errors are reported before the pointers are tested, so a broken asset fails with its own
  // message and not just with a null pointer.
  for (auto& e : assets.Errors()) ADD_FAILURE() << e.ToString();
  // Everything below reads through these pointers, so one missing asset ends the test here.
  ASSERT_TRUE(commonControl && commonTest && levelsControl && levelsTest && specificControl && specificTest && prize);

  // The control cohort plays the defaults, except that its levels load their environments.
  json controlExpected = kCommonDefaults;
  controlExpected["EnvironmentTemplatesEnabled"] = true;
  EXPECT_EQ(FieldsOf(*commonControl), controlExpected) << "the control cohort plays the defaults";
  EXPECT_TRUE(commonTest->EnvironmentTemplatesEnabled);
  EXPECT_EQ(commonTest->GameCurrency, CurrencyTypeEnum::Coins);
  // Only the difference is required, not particular amounts, so the test cohort can be tuned
  // freely as long as it departs from the control values.
  EXPECT_NE(commonTest->CoinsForSmallCoin, commonControl->CoinsForSmallCoin);
  EXPECT_NE(commonTest->CoinsForBigCoin, commonControl->CoinsForBigCoin);
  EXPECT_EQ(commonTest->GameProgressIndicator, ProgressTypeEnum::ProgressBar);
  EXPECT_TRUE(commonTest->SoundsSettings && commonTest->MusicSettings) << "its settings offer all three switches";

  EXPECT_TRUE(levelsControl->UseResourcesLoading);
  EXPECT_EQ(levelsControl->Levels.size(), 10u);
  EXPECT_NE(levelsTest->Levels, levelsControl->Levels);
  // Takes the list by value, so sorting works on a copy and the order inside the loaded preset is
  // untouched.
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // Together with the inequality above, this allows only a reordering: a level added, dropped or
  // duplicated in one cohort alone would make the sorted lists differ.
  EXPECT_EQ(sorted(levelsTest->Levels), sorted(levelsControl->Levels)) << "the same levels in another order";

  for (auto* profile : {specificControl, specificTest}) {
    const AudioConfig& audio = profile->AudioConfig;
    // A sound finds its clip by position, so a type without a clip at the same place would have
    // nothing to play.
    ASSERT_EQ(audio.AudioClipsTypes.size(), audio.AudioClips.size());
    for (const std::string& clip : audio.AudioClips) EXPECT_TRUE(assets.Exists(clip)) << clip;
  }
  EXPECT_EQ(specificControl->VibrationConfig.CoinsCollectVibration, engine::HapticKind::MediumImpact);
  EXPECT_EQ(prize->MaxKeysCount, 3);
  EXPECT_FALSE(prize->GoldRewards.empty());
}

}  // namespace
