#pragma once
// A skin with its colour variants. Kept for the catalogue's data; nothing reads it.
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "skins/SkinColorEntity.h"

namespace Vantor::Casual::SDK {

struct SkinInfoEntity {
  engine::AssetRef<engine::GameObject> SkinTemplate;
  engine::AssetRef<engine::GameObject> SkinPreviewTemplate;
  std::vector<SkinColorEntity> Colors;

  static void Describe(engine::TypeBuilder<SkinInfoEntity>& t) {
    t.Field("SkinTemplate", &SkinInfoEntity::SkinTemplate);
    t.Field("SkinPreviewTemplate", &SkinInfoEntity::SkinPreviewTemplate);
    t.Field("Colors", &SkinInfoEntity::Colors);
  }
};

}  // namespace Vantor::Casual::SDK
