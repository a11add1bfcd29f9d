/*
 * Registers the fields of a catalogue record by name, with the category enum registered first
 * because the Uniqueness field uses it.
 */
#include "skins/Skin.h"

namespace Vantor::Casual::SDK {

void Skin::Describe(engine::TypeBuilder<Skin>& t) {
  RegisterSkinUniqueness();
  t.Field("IconLocked", &Skin::IconLocked);
  t.Field("IconUnlocked", &Skin::IconUnlocked);
  t.Field("Index", &Skin::Index);
  t.Field("Uniqueness", &Skin::Uniqueness);
  t.Field("SkinTemplate", &Skin::SkinTemplate);
  t.Field("SkinPreviewTemplate", &Skin::SkinPreviewTemplate);
}

}  // namespace Vantor::Casual::SDK
