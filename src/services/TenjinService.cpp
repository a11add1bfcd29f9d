/*
 * Logs the start-up and the active cohort, then sets a flag kept with the current Runtime, which
 * IsInitialized reads.
 */
#include "services/TenjinService.h"

#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Application.h"
#include "services/VantorAbTestManager.h"

namespace Vantor::AppSDK::Services::GameAnalytics {

namespace {
struct TenjinState {
  bool _isInitialized = false;
};
}  // namespace

void TenjinService::InitializeService(const std::string& apiKey) {
  // Returns before the flag is set, so IsInitialized stays false in the editor.
  if (engine::Application::Current().IsEditor()) {
    Core::SdkLogger::Info("TenjinService not initialize in Editor");
    return;
  }
  Core::SdkLogger::Info("TenjinService start initialize");
  // A stored key alone is not enough: until the cohort is settled the index is -1. The index
  // logged is the active cohort's, even if the stored name matches none.
  if (VantorAbTestManager::PlayerInCohort() && VantorAbTestManager::GetActiveCohortIndex() >= 0) {
    const std::string index = std::to_string(VantorAbTestManager::GetActiveCohortIndex());
    Core::SdkLogger::Info("AB test subversion: " + index + " , Player cohort: " + index);
  }
  engine::Runtime::Current().Statics<TenjinState>()._isInitialized = true;
}

bool TenjinService::IsInitialized() { return engine::Runtime::Current().Statics<TenjinState>()._isInitialized; }

}  // namespace Vantor::AppSDK::Services::GameAnalytics
