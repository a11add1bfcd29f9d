/*
 * Runs the registration call of each game subsystem in turn, from services and ads to utilities.
 * It names subsystems and no single types, so a new type belongs in the list of its own subsystem.
 */
#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "core/CoreTypes.h"
#include "feedback/FeedbackTypes.h"
#include "gui/GuiTypes.h"
#include "level/LevelTypes.h"
#include "services/ServicesTypes.h"
#include "skins/SkinsTypes.h"
#include "utilities/UtilitiesTypes.h"

namespace palvo {

void RegisterGameTypes() {
  // Each subsystem adds its registration call here.
  Vantor::AppSDK::Services::RegisterServicesTypes();
  Vantor::AppSDK::Services::Ads::RegisterAdsTypes();
  Vantor::Casual::SDK::RegisterCoreTypes();
  Vantor::Palvo::RegisterLevelTypes();
  Vantor::Casual::SDK::RegisterSkinsTypes();
  Vantor::Casual::SDK::RegisterGuiTypes();
  Vantor::Casual::SDK::RegisterFeedbackTypes();
  Vantor::Casual::SDK::RegisterUtilitiesTypes();
}

}  // namespace palvo
