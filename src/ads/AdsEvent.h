#pragma once
// The UI event of the ads facade: listeners get one AdsEventParams.
#include "ads/AdsEventParams.h"
#include "engine/events/Event.h"

namespace Vantor::AppSDK::Services::Ads {

using AdsEvent = engine::Event<AdsEventParams>;

}  // namespace Vantor::AppSDK::Services::Ads
