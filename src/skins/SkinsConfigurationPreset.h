#pragma once
// The skin catalogue, a configuration asset. The list order is the catalogue order:
// every lookup takes the first match in it.
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "services/SkinInfo.h"
#include "skins/Skin.h"

namespace Vantor::Casual::SDK {

class SkinsConfigurationPreset : public engine::ScriptableObject {
 public:
  static void Describe(engine::TypeBuilder<SkinsConfigurationPreset>& t);

  /// The first record with Index `id`; nullptr when there is none. Valid while the asset lives.
  const Skin* GetSkinById(int id) const;
  /// The analytics description of a skin: found only for the Common, PrizeMachine and
  /// Accumulation categories (a SurpriseChest skin or an unknown index gives none).
  std::pair<bool, std::optional<Vantor::AppSDK::Services::SkinInfo>> GetSkinInfo(int skinIndex) const;

  std::vector<Skin> Skins;
};

}  // namespace Vantor::Casual::SDK
