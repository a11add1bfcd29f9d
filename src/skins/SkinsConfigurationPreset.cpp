/*
 * Looks skins up in the catalogue by their Index and turns a record into its analytics
 * description. GetSkinInfo builds on GetSkinById, so both agree on which record an index means.
 */
#include "skins/SkinsConfigurationPreset.h"

namespace Vantor::Casual::SDK {

using namespace Vantor::AppSDK::Services;

void SkinsConfigurationPreset::Describe(engine::TypeBuilder<SkinsConfigurationPreset>& t) {
  t.Base<engine::ScriptableObject>();
  t.Field("Skins", &SkinsConfigurationPreset::Skins);
}

// The pointer leads into Skins itself, so adding or removing entries can leave it dangling.
const Skin* SkinsConfigurationPreset::GetSkinById(int id) const {
  for (const Skin& s : Skins)
    if (s.Index == id) return &s;
  return nullptr;
}

std::pair<bool, std::optional<SkinInfo>> SkinsConfigurationPreset::GetSkinInfo(int skinIndex) const {
  const Skin* skin = GetSkinById(skinIndex);
  if (!skin) return {false, std::nullopt};
  SkinInfo info;
  info.SkinUniqueness = static_cast<int32_t>(skin->Uniqueness);
  info.SkinType = SkinType::character;
  info.SkinId = skinIndex;
  info.SkinGettingType = SkinGettingType::random;
  // The category alone decides rarity and currency: a PrizeMachine skin is reported with
  // SkinUniqueness 1, epic and achievement.
  switch (skin->Uniqueness) {
    case SkinUniqueness::Common:
      info.SkinRarityType = SkinRarityType::common;
      info.CurrencyType = CurrencyType::currency;
      break;
    case SkinUniqueness::PrizeMachine:
      info.SkinRarityType = SkinRarityType::epic;
      info.CurrencyType = CurrencyType::achievement;
      break;
    case SkinUniqueness::Accumulation:
      info.SkinRarityType = SkinRarityType::rare;
      info.CurrencyType = CurrencyType::ads;
      break;
    default: return {false, std::nullopt};  // SurpriseChest skins are not reported
  }
  return {true, info};
}

}  // namespace Vantor::Casual::SDK
