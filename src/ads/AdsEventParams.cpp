/*
 * Turns an ad event into analytics fields and describes its members for reflection; GetFields
 * gives the enumerations as text and the connection flag as a boolean.
 */
#include "ads/AdsEventParams.h"

namespace Vantor::AppSDK::Services::Ads {

// A Result outside its enumeration, say 9, goes out as "9".
Core::ObjectMap AdsEventParams::GetFields() const {
  return {
      {AD_TYPE, ToString(AdType)},
      {PLACEMENT, ToString(Placement)},
      {RESULT, ToString(Result)},
      {CONNECTION, Connection},
  };
}

void AdsEventParams::Describe(engine::TypeBuilder<AdsEventParams>& t) {
  RegisterAdsEnums();  // persistent listeners get the values by name
  t.Field("AdType", &AdsEventParams::AdType);
  t.Field("Placement", &AdsEventParams::Placement);
  t.Field("Result", &AdsEventParams::Result);
  t.Field("Connection", &AdsEventParams::Connection);
}

}  // namespace Vantor::AppSDK::Services::Ads
