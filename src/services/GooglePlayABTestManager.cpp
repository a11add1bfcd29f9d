/*
 * Retires a stored cohort key: InitializeABTest logs its text and deletes it, and PlayerInCohort
 * reads a flag that is only set to false here.
 */
#include "services/GooglePlayABTestManager.h"

#include <optional>

#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"
#include "engine/platform/PlayerPrefs.h"

namespace Vantor::AppSDK {

namespace {
struct PlayAbTestState {
  std::optional<bool> _playerInCohort;
};
PlayAbTestState& PlayAbTestStatics() { return engine::Runtime::Current().Statics<PlayAbTestState>(); }
}  // namespace

void GooglePlayABTestManager::InitializeABTest() {
  Core::SdkLogger::Info("GP ABTest disabled");
  if (!engine::PlayerPrefs::HasKey(KEY)) {
    Core::SdkLogger::Info("GP key not exist");
    return;
  }
  // Reached only when the key exists; otherwise the flag stays unset, which reads as false too.
  PlayAbTestStatics()._playerInCohort = false;
  // The stored text is logged before the deletion, after which it can no longer be read.
  Core::SdkLogger::Info("GP key exist " + engine::PlayerPrefs::GetString(KEY) + ". Need remove");
  engine::PlayerPrefs::DeleteKey(KEY);
}

bool GooglePlayABTestManager::PlayerInCohort() { return PlayAbTestStatics()._playerInCohort.value_or(false); }

}  // namespace Vantor::AppSDK
