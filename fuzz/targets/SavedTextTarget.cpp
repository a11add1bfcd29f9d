// Saved progress as text: each line of the input is the saved text of one key, in the
// order of kKeys, and the last line is the remote cohort answer. They are stored as a
// launch would find them, then read the way a launch reads them; the readers of the
// "skins" forms and of dates also get every line directly.
#include <array>
#include <memory>
#include <optional>

#include "core/DateTime.h"
#include "core/GameManager.h"
#include "engine/object/Runtime.h"
#include "engine/setup/EngineRuntime.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/FuzzSupport.h"
#include "services/CohortData.h"
#include "services/GameAnalyticsSDKService.h"
#include "services/VantorAbTestManager.h"

namespace palvo_fuzz {

namespace {

using Vantor::Casual::SDK::CohortData;
using Vantor::Casual::SDK::DateTime;
using Vantor::Casual::SDK::GameManager;

constexpr std::array kKeys = {"clevel", "cscore", "bscore", "coins", "keys",  "cskin", "secskin", "skins",
                              "accprogress", "cday", "lreward", "vibration", "sound", "music", "cohort"};

engine::Runtime& Run() {
  static std::unique_ptr<engine::Runtime> runtime = [] {
    RegisterTypesOnce();
    engine::RuntimeOptions options;
    options.dataDir = Scratch("savedtext");
    options.seed = 1;
    return std::make_unique<engine::EngineRuntime>(options);
  }();
  return *runtime;
}

}  // namespace

int savedtext(const uint8_t* data, size_t size) {
  engine::Runtime& runtime = Run();
  Quiet(runtime);
  const std::vector<std::string> lines = Lines(data, size);
  auto& prefs = runtime.Prefs();
  prefs.DeleteAll();
  for (size_t i = 0; i < kKeys.size() && i < lines.size(); ++i) prefs.SetString(kKeys[i], lines[i]);
  const std::optional<std::string> remote =
      lines.size() > kKeys.size() ? std::optional<std::string>(lines[kKeys.size()]) : std::nullopt;

  for (const std::string& line : lines) {
    (void)GameManager::StringToSkinsList(line);
    (void)GameManager::StringToSkinsDictionary(line);
    if (auto when = DateTime::Parse(line)) (void)DateTime::Parse(when->AddDays(1).ToString());
  }

  GameManager manager;
  manager.InitializeGameSettings();
  manager.InitializePlayerSettings();
  (void)manager.IsDailyRewardAvailable();

  using Vantor::AppSDK::Services::GameAnalyticsSDKService;
  GameAnalyticsSDKService::SetRemoteConfigSource(
      [remote](const std::string&) -> std::optional<std::string> { return remote; });
  std::vector<CohortData> cohorts(2);
  cohorts[0].CohortName = "control";
  cohorts[1].CohortName = "test";
  cohorts[1].CohortIndex = 1;
  Vantor::AppSDK::VantorAbTestManager::InitializeCohorts_RemoteGenerating(cohorts);
  (void)Vantor::AppSDK::VantorAbTestManager::GetActiveCohortName();
  GameAnalyticsSDKService::SetRemoteConfigSource({});
  return 0;
}

}  // namespace palvo_fuzz
