#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "services/ServicesTypes.h"

void RegisterGameTypes() {
  Vantor::AppSDK::Services::RegisterServicesTypes();
  Vantor::AppSDK::Services::Ads::RegisterAdsTypes();
}
