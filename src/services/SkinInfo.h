#pragma once
// The analytics description of a skin, built by the skin catalogue.
#include <cstdint>

#include "core/ObjectMap.h"
#include "engine/reflect/TypeBuilder.h"
#include "services/AnalyticsEnums.h"

namespace Vantor::AppSDK::Services {

struct SkinInfo {
  /// The catalogue's SkinUniqueness value (Common 0, PrizeMachine 1, SurpriseChest 2,
  /// Accumulation 3), kept as its number; not part of the analytics map.
  int32_t SkinUniqueness = 0;
  Services::SkinType SkinType = Services::SkinType::character;
  int SkinId = 0;
  Services::SkinRarityType SkinRarityType = Services::SkinRarityType::common;
  Services::SkinGettingType SkinGettingType = Services::SkinGettingType::random;
  Services::CurrencyType CurrencyType = Services::CurrencyType::currency;

  /// "skin_type", "skin_name" (skin_{SkinId}), "skin_rarity", "unlock_type"
  /// ({getting type}_{currency type}), in that order.
  Core::ObjectMap GetFields() const;

  static void Describe(engine::TypeBuilder<SkinInfo>& t);
};

}  // namespace Vantor::AppSDK::Services
