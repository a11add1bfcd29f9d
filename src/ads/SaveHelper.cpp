#include "ads/SaveHelper.h"

#include "engine/platform/PlayerPrefs.h"

namespace Vantor::Casual::SDK {

void SaveHelper::SaveNoAds() { engine::PlayerPrefs::SetInt(NO_ADS_SAVE, 1); }

bool SaveHelper::isNoAdsPurchased() {
  // An int read of a key holding another kind gives the default, so only a stored 1 counts.
  return engine::PlayerPrefs::HasKey(NO_ADS_SAVE) && engine::PlayerPrefs::GetInt(NO_ADS_SAVE, 0) == 1;
}

}  // namespace Vantor::Casual::SDK
