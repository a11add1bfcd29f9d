#include "services/AppsFlyerService.h"

#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Services::GameAnalytics {

namespace {
struct State {
  bool isDebug = false;
};
}  // namespace

bool AppsFlyerService::IsDebug() { return engine::Runtime::Current().Statics<State>().isDebug; }
void AppsFlyerService::SetIsDebug(bool value) { engine::Runtime::Current().Statics<State>().isDebug = value; }

}  // namespace Vantor::AppSDK::Services::GameAnalytics
