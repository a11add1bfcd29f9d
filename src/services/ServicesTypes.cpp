#include "services/ServicesTypes.h"

#include "services/AnalyticsEnums.h"
#include "services/CohortData.h"
#include "services/LevelInfo.h"
#include "services/SceneLoaderCanvas.h"
#include "services/LocalizationController.h"
#include "services/ServicesInitializer.h"
#include "services/SkinInfo.h"
#include "services/VantorSettings.h"

namespace Vantor::AppSDK::Services {

void RegisterServicesTypes() {
  RegisterAnalyticsEnums();
  engine::TypeOf<Casual::SDK::CohortData>();
  engine::TypeOf<VantorSettings>();
  engine::TypeOf<ServicesInitializer>();
  engine::TypeOf<SceneLoaderCanvas>();
  engine::TypeOf<Casual::SDK::LocalizationUIEntity>();
  engine::TypeOf<Casual::SDK::LocalizationController>();
  engine::TypeOf<LevelInfo>();
  engine::TypeOf<SkinInfo>();
}

}  // namespace Vantor::AppSDK::Services
