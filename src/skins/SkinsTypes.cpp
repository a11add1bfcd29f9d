#include "skins/SkinsTypes.h"

#include "skins/CustomizeWindowController.h"
#include "skins/SkinButton.h"
#include "skins/SkinInfoEntity.h"
#include "skins/SkinRandomSelectorAnimHandler.h"
#include "skins/SkinsConfigurationPreset.h"
#include "skins/SkinsController.h"
#include "skins/mechanics/CollectibleKeyComponent.h"

namespace Vantor::Casual::SDK {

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
}

}  // namespace Vantor::Casual::SDK
