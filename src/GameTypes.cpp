#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "core/CoreTypes.h"
#include "services/ServicesTypes.h"

namespace palvo {

void RegisterGameTypes() {
  // Each subsystem adds its registration call here.
  Vantor::AppSDK::Services::RegisterServicesTypes();
  Vantor::AppSDK::Services::Ads::RegisterAdsTypes();
  Vantor::Casual::SDK::RegisterCoreTypes();
}

}  // namespace palvo
