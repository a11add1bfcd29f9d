#pragma once
// A colour variant of a skin: its swatch and which material slots it fills. Kept for
// the catalogue's data; the game applies no colour materials.
#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"

namespace Vantor::Casual::SDK {

struct SkinColorEntity {
  engine::Ref<engine::Sprite> ColorSprite;
  std::vector<int> MaterialsIndexes;

  static void Describe(engine::TypeBuilder<SkinColorEntity>& t) {
    t.Field("ColorSprite", &SkinColorEntity::ColorSprite);
    t.Field("MaterialsIndexes", &SkinColorEntity::MaterialsIndexes);
  }
};

}  // namespace Vantor::Casual::SDK
