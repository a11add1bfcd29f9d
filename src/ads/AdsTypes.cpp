/*
 * Makes the ads enums, event parameters, reloaders and fake editor canvases known to the engine's
 * type system; TypeOf is called for its effect alone, so its result is dropped.
 */
#include "ads/AdsTypes.h"

#include "ads/AdsEnums.h"
#include "ads/AdsEventParams.h"
#include "ads/AppLovinMaxAdsReloader.h"
#include "ads/IronSourceAdsReloader.h"
#include "ads/MopubAdsManager.h"
#include "ads/VantorFakeEditorAdsCanvas.h"

namespace Vantor::AppSDK::Services::Ads {

void RegisterAdsTypes() {
  RegisterAdsEnums();
  engine::TypeOf<AdsEventParams>();
  engine::TypeOf<AppLovinMaxAdsReloader>();
  engine::TypeOf<IronSourceAdsReloader>();
  engine::TypeOf<MopubAdsManager>();
  engine::TypeOf<VantorFakeBannerEditorAdsCanvas>();
  engine::TypeOf<VantorFakeFSEditorAdsCanvas>();
}

}  // namespace Vantor::AppSDK::Services::Ads
