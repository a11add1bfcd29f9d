/*
 * Makes the services layer's types known to the engine's type system in one call. The analytics
 * enums go first, then each component or data type is requested through TypeOf, whose result is
 * dropped because only the registration matters.
 */
#include "services/ServicesTypes.h"

#include "services/AnalyticsEnums.h"
#include "services/CohortData.h"
#include "services/LevelInfo.h"
#include "services/SceneLoaderCanvas.h"
#include "services/LocalizationController.h"
#include "services/VANTOR_DEV_CANVAS.h"
#include "services/FrameRateCounterComponent.h"
#include "services/VantorGDPR.h"
#include "services/EditorOnlyObject.h"
#include "services/VantorAlphaScreenshot.h"
#include "services/RemindNotificationSender.h"
#include "services/ServicesInitializer.h"
#include "services/SkinInfo.h"
#include "services/VantorSettings.h"

namespace Vantor::AppSDK::Services {

void RegisterServicesTypes() {
  // SkinInfo::Describe makes this same call, so the enum registration has to tolerate being
  // repeated.
  RegisterAnalyticsEnums();
  engine::TypeOf<Casual::SDK::CohortData>();
  engine::TypeOf<VantorSettings>();
  engine::TypeOf<ServicesInitializer>();
  engine::TypeOf<SceneLoaderCanvas>();
  engine::TypeOf<Casual::SDK::LocalizationUIEntity>();
  engine::TypeOf<Casual::SDK::LocalizationController>();
  engine::TypeOf<Casual::SDK::VANTOR_DEV_CANVAS>();
  engine::TypeOf<Dev::FrameRateCounterComponent>();
  engine::TypeOf<VantorGDPRCanvas>();
  engine::TypeOf<EditorOnlyObject>();
  engine::TypeOf<Dev::VantorAlphaScreenshot>();
  engine::TypeOf<Notifications::RemindNotificationSender>();
  // Plain data types are listed like the components; a new type that data may name needs its own
  // line here.
  engine::TypeOf<LevelInfo>();
  engine::TypeOf<SkinInfo>();
}

}  // namespace Vantor::AppSDK::Services
