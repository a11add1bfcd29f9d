/*
 * Turns a skin's fields into the analytics map and describes them for reflection; a SkinId of 7,
 * for example, is reported as "skin_7".
 */
#include "services/SkinInfo.h"

namespace Vantor::AppSDK::Services {

Core::ObjectMap SkinInfo::GetFields() const {
  return {
      {"skin_type", ToString(SkinType)},
      {"skin_name", "skin_" + std::to_string(SkinId)},
      {"skin_rarity", ToString(SkinRarityType)},
      {"unlock_type", ToString(SkinGettingType) + "_" + ToString(CurrencyType)},
  };
}

void SkinInfo::Describe(engine::TypeBuilder<SkinInfo>& t) {
  // Registers the enums before the fields that use them, so this description does not depend on
  // RegisterServicesTypes having run.
  RegisterAnalyticsEnums();
  t.Field("SkinUniqueness", &SkinInfo::SkinUniqueness);
  t.Field("SkinType", &SkinInfo::SkinType);
  t.Field("SkinId", &SkinInfo::SkinId);
  t.Field("SkinRarityType", &SkinInfo::SkinRarityType);
  t.Field("SkinGettingType", &SkinInfo::SkinGettingType);
  t.Field("CurrencyType", &SkinInfo::CurrencyType);
}

}  // namespace Vantor::AppSDK::Services
