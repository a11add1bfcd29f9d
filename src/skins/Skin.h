#pragma once
// One record of the skin catalogue. Indices start at 10 and are unique; the skins
// window puts index i on page i / 10 - 1.
#include "engine/assets/AssetRef.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "skins/SkinUniqueness.h"

namespace Vantor::Casual::SDK {

struct Skin {
  engine::Ref<engine::Sprite> IconLocked;    // on the skin's button while locked
  engine::Ref<engine::Sprite> IconUnlocked;  // on the button once owned; also the prize screens' icon
  int Index = 0;
  SkinUniqueness Uniqueness = SkinUniqueness::Common;
  /// The playable character in this skin; its root carries the PlayerController. Loaded
  /// when first worn: a run wears one or two of the catalogue's skins.
  engine::AssetRef<engine::GameObject> SkinTemplate;
  /// The model shown in the skins window, loaded when first shown.
  engine::AssetRef<engine::GameObject> SkinPreviewTemplate;

  static void Describe(engine::TypeBuilder<Skin>& t);
};

}  // namespace Vantor::Casual::SDK
