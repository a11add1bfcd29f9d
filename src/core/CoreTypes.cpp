/*
 * Makes the game core's types known to the engine and reports the running game's counters to
 * automation. The registrations repeat on each call, while the reporter is added once per process
 * and looks up the current runtime and GameManager each time it runs.
 */
#include "core/CoreTypes.h"

#include "core/ConfigEnums.h"
#include "core/EnvironmentData.h"
#include "core/GameManager.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Automation.h"

namespace Vantor::Casual::SDK {

void RegisterCoreTypes() {
  RegisterConfigEnums();
  RegisterAudioClipsEnum();
  engine::TypeOf<CommonGameConfig>();
  engine::TypeOf<ParticleConfig>();
  engine::TypeOf<VibrationConfig>();
  engine::TypeOf<AudioConfig>();
  engine::TypeOf<SpecificConfigurationProfile>();
  engine::TypeOf<LevelsPreset>();
  engine::TypeOf<EnvironmentData>();
  engine::TypeOf<Mechanics::PrizeMachineReward>();
  engine::TypeOf<Mechanics::PrizeMachinePreset>();
  engine::TypeOf<SkinState>();
  engine::TypeOf<DailyRewardEntity>();
  engine::TypeOf<GameManager>();

  static bool reporterAdded = false;  // the reporter list is process-wide
  if (reporterAdded) return;
  reporterAdded = true;
  engine::AddStateReporter([](nlohmann::json& state) {
    // The runtime is tested before the manager; when either is absent the state is left without
    // these keys, so a reader must expect them to be missing.
    if (!engine::Runtime::CurrentOrNull() || !GameManager::InstanceExist()) return;
    const GameManager& gm = *GameManager::Instance();
    state["level"] = gm.CurrentLevel;
    state["gameOver"] = gm.GameOver;
    state["coins"] = gm.CoinsCount;
    state["coinsCollected"] = gm.CurrentCoinsCollected;
    state["keys"] = gm.KeysCount;
    state["score"] = gm.CurrentScore;
    state["bestScore"] = gm.BestScore;
    state["skin"] = gm.CurrentSkin;
  });
}

}  // namespace Vantor::Casual::SDK
