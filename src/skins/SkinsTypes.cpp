/*
 * Registers the types of the skin system with the engine's reflection in one pass. Enumerations go
 * through registration functions of their own and classes through engine::TypeOf, whose result is
 * dropped because only the call's effect is wanted.
 */
#include "skins/SkinsTypes.h"

#include "skins/CustomizeWindowController.h"
#include "skins/SkinButton.h"
#include "skins/SkinInfoEntity.h"
#include "skins/SkinRandomSelectorAnimHandler.h"
#include "skins/SkinsConfigurationPreset.h"
#include "skins/SkinsController.h"
#include "skins/mechanics/AdsChestsController.h"
#include "skins/mechanics/AdsChestsWindowController.h"
#include "skins/mechanics/CollectibleKeyComponent.h"
#include "skins/mechanics/PrizeComponent.h"
#include "skins/mechanics/PrizeMachineController.h"
#include "skins/mechanics/PrizeMachineWindowController.h"
#include "skins/mechanics/RewardType.h"

namespace Vantor::Casual::SDK {

// A new reflected skin type needs its line here. Records stand before the types that hold them,
// such as SkinColorEntity before SkinInfoEntity and AdsChestReward before AdsChestsController, and
// RegisterRewardType runs before the records with a RewardType field.
void RegisterSkinsTypes() {
  RegisterSkinUniqueness();
  engine::TypeOf<Skin>();
  engine::TypeOf<SkinColorEntity>();
  engine::TypeOf<SkinInfoEntity>();
  engine::TypeOf<SkinsConfigurationPreset>();
  engine::TypeOf<SkinsController>();
  engine::TypeOf<SkinButton>();
  engine::TypeOf<SkinRandomSelectorAnimHandler>();
  engine::TypeOf<CustomizeWindowController>();
  engine::TypeOf<Mechanics::CollectibleKeyComponent>();
  Mechanics::RegisterRewardType();
  engine::TypeOf<Mechanics::PrizeComponent>();
  engine::TypeOf<Mechanics::PrizeMachineWindowController>();
  engine::TypeOf<Mechanics::PrizeMachineController>();
  engine::TypeOf<Mechanics::AdsChestReward>();
  engine::TypeOf<Mechanics::AdsChestsWindowController>();
  engine::TypeOf<Mechanics::AdsChestsController>();
}

}  // namespace Vantor::Casual::SDK
