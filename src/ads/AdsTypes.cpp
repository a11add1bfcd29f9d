#include "ads/AdsTypes.h"

#include "ads/AdsEnums.h"
#include "ads/AdsEventParams.h"

namespace Vantor::AppSDK::Services::Ads {

void RegisterAdsTypes() {
  RegisterAdsEnums();
  engine::TypeOf<AdsEventParams>();
}

}  // namespace Vantor::AppSDK::Services::Ads
