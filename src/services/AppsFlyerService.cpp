/*
 * Keeps the debug switch in the current Runtime's statics, so the getter and setter share one
 * value per runtime, false until set.
 */
#include "services/AppsFlyerService.h"

#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Services::GameAnalytics {

namespace {
struct AppsFlyerState {
  bool isDebug = false;
};
}  // namespace

bool AppsFlyerService::IsDebug() { return engine::Runtime::Current().Statics<AppsFlyerState>().isDebug; }
void AppsFlyerService::SetIsDebug(bool value) { engine::Runtime::Current().Statics<AppsFlyerState>().isDebug = value; }

}  // namespace Vantor::AppSDK::Services::GameAnalytics
