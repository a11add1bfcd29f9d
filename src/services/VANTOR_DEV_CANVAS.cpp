/*
 * Drives the developer panel: it fills the labels and the cohort list, and writes typed or picked
 * values to PlayerPrefs. Both cohort buttons end in StoreCohort, while the level button passes its
 * text through ParseLevel first. The writes touch only the store, so the running game keeps its
 * cohort and level until the next start reads the keys "cohort" and "clevel".
 */
#include "services/VANTOR_DEV_CANVAS.h"

#include <charconv>
#include <exception>

#include "ads/VantorAdsManager.h"
#include "core/GameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/LocalizationController.h"
#include "services/VantorAbTestManager.h"
#include "services/VantorSettings.h"

namespace Vantor::Casual::SDK {

void VANTOR_DEV_CANVAS::Describe(engine::TypeBuilder<VANTOR_DEV_CANVAS>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_cohort", &VANTOR_DEV_CANVAS::_cohort);
  t.Field("_level", &VANTOR_DEV_CANVAS::_level);
  t.Field("_dropdownCohorts", &VANTOR_DEV_CANVAS::_dropdownCohorts);
  t.Field("_currentCohort", &VANTOR_DEV_CANVAS::_currentCohort);
  t.Field("_currentLevel", &VANTOR_DEV_CANVAS::_currentLevel);
  t.Method("Initialize_GUIAction", &VANTOR_DEV_CANVAS::Initialize_GUIAction);
  t.Method("ApplyCohort_GUIAction", &VANTOR_DEV_CANVAS::ApplyCohort_GUIAction);
  t.Method("ApplyCohort_V2_GUIAction", &VANTOR_DEV_CANVAS::ApplyCohort_V2_GUIAction);
  t.Method("ApplyLevel_GUIAction", &VANTOR_DEV_CANVAS::ApplyLevel_GUIAction);
  t.Method("ShowTestRewarded_GUIAction", &VANTOR_DEV_CANVAS::ShowTestRewarded_GUIAction);
}

void VANTOR_DEV_CANVAS::Initialize_GUIAction() {
  if (engine::Text* t = _currentCohort.Get()) t->text = AppSDK::VantorAbTestManager::GetActiveCohortName();
  if (engine::Text* t = _currentLevel.Get()) {
    // A live GameManager knows the level being played; without one the stored level is shown, or 1
    // if none was stored.
    const int level = GameManager::InstanceExist() ? GameManager::Instance()->CurrentLevel
                                                   : engine::PlayerPrefs::GetInt("clevel", 1);
    LocalizationController::SetText(t, "dev_level", {std::to_string(level)}, "Level {0}");
  }
  engine::Dropdown* dropdown = _dropdownCohorts.Get();
  if (!dropdown) return;
  // Cleared before the settings are looked up, so repeated calls do not pile up names and missing
  // settings leave an empty list.
  dropdown->ClearOptions();
  engine::Runtime& rt = engine::Runtime::Current();
  if (!rt.HasAssets() || !rt.Assets().Exists("VantorSettings")) return;
  const auto* settings = rt.Assets().Load<AppSDK::VantorSettings>("VantorSettings");
  if (!settings) return;
  std::vector<std::string> names;
  for (const CohortData& c : settings->Cohorts) names.push_back(c.CohortName);
  dropdown->AddOptions(names);
}

void VANTOR_DEV_CANVAS::StoreCohort(const std::string& name) {
  // Only an empty name is refused. A name that the settings do not list is stored too, and the
  // next start then runs the first cohort.
  if (name.empty()) {
    engine::Log::Error("Invalid cohort name");
    return;
  }
  // A failing store is logged here, so the exception does not reach the button's caller.
  try {
    engine::PlayerPrefs::SetString("cohort", name);
    engine::PlayerPrefs::Save();
  } catch (const std::exception& e) {
    // The log, not stdout: stdout carries the drive protocol's answers.
    engine::Log::Info(e.what());
    engine::Log::Error("Invalid new cohort");
  }
}

// An unset input field counts as empty text, which StoreCohort refuses with an error.
void VANTOR_DEV_CANVAS::ApplyCohort_GUIAction() { StoreCohort(_cohort ? _cohort->text : std::string()); }

void VANTOR_DEV_CANVAS::ApplyCohort_V2_GUIAction() {
  // Takes the picked name instead of typed text, with the same rule for an unset dropdown.
  StoreCohort(_dropdownCohorts ? _dropdownCohorts->SelectedText() : std::string());
}

std::optional<int> VANTOR_DEV_CANVAS::ParseLevel(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // Needed because from_chars would accept a leading minus and would stop quietly at the first
  // other character: "12abc" would give 12.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone can still fail: "2147483648" is past a 32-bit int and sets ec, and "0" fails the
  // last test. Leading zeros pass, so "007" gives 7.
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

void VANTOR_DEV_CANVAS::ShowTestRewarded_GUIAction() {
  namespace Ads = AppSDK::Services::Ads;
  // The callbacks capture nothing, so they stay valid even if the panel is gone when the video
  // ends.
  Ads::VantorAdsManager::ShowRewarded([] { engine::Log::Info("Developer panel: test rewarded video watched"); },
                                      Ads::AdsPlacement::coins,
                                      [] { engine::Log::Info("Developer panel: test rewarded video closed without reward"); });
}

void VANTOR_DEV_CANVAS::ApplyLevel_GUIAction() {
  const std::string text = _level ? _level->text : std::string();
  if (text.empty()) {
    engine::Log::Error("Invalid new level index");
    return;
  }
  const std::optional<int> level = ParseLevel(text);
  if (!level) {
    // The refused text goes to the log as well, which the empty case above has no use for.
    engine::Log::Info("not a level number: " + text);
    engine::Log::Error("Invalid new level index");
    return;
  }
  // The same key the level label falls back to; a live GameManager keeps its CurrentLevel, so the
  // label does not change with this write.
  engine::PlayerPrefs::SetInt("clevel", *level);
  engine::PlayerPrefs::Save();
}

}  // namespace Vantor::Casual::SDK
