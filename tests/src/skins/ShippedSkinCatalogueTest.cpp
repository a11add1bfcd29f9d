// The shipped catalogue: every skin can be worn and shown, and its icons are real
// pictures (drawn by make_skin_icons from its template).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/platform/Log.h"
#include "level/PlayerController.h"
#include "skins/SkinsConfigurationPreset.h"
#include "support/PlayScene.h"

namespace {

using namespace Vantor::Casual::SDK;

// Opaque pixels of a sprite; a real icon has some, and a clear background around them.
size_t OpaquePixels(const engine::Sprite& sprite) {
  // Pixels are four bytes each with alpha last, so the loop starts at byte 3 and steps by 4. Any
  // alpha above zero counts, including soft, half-transparent edges.
  const engine::Image image = sprite.Pixels();
  size_t n = 0;
  for (size_t i = 3; i < image.pixels.size(); i += 4)
    if (image.pixels[i] > 0) ++n;
  return n;
}

// Walks the shipped catalogue and creates both models of each skin, so a template that loads but
// cannot be instantiated fails too. A missing template or icon stops the whole test, because the
// lines after it dereference the pointer; the trace names the skin.
TEST(ShippedSkinCatalogueTest, EverySkinHasAWearableTemplateAPreviewAndBothIcons) {
  palvo_test::PlayScene s;
  auto* preset = s.rt().Assets().Load<SkinsConfigurationPreset>("config/skins_preset");
  ASSERT_NE(preset, nullptr);
  EXPECT_GE(preset->Skins.size(), 20u);
  std::set<int> indices;
  std::map<int, SkinUniqueness> pageCategory;
  std::set<SkinUniqueness> categories;
  for (const Skin& skin : preset->Skins) {
    SCOPED_TRACE("skin " + std::to_string(skin.Index));
    // Pages are computed as index / 10 - 1, so an index below 10 would give a negative page.
    EXPECT_GE(skin.Index, 10);
    EXPECT_TRUE(indices.insert(skin.Index).second) << "index repeated";
    categories.insert(skin.Uniqueness);
    // One category a page: the window's footer follows the page's first cell.
    auto [it, fresh] = pageCategory.emplace(skin.Index / 10 - 1, skin.Uniqueness);
    EXPECT_TRUE(fresh || it->second == skin.Uniqueness) << "page " << skin.Index / 10 - 1 << " mixes categories";

    ASSERT_NE(skin.SkinTemplate.Get(), nullptr);
    engine::GameObject* character = engine::Instantiate(*skin.SkinTemplate);
    EXPECT_NE(character->GetComponent<PlayerController>(), nullptr) << "the character's root is the player";
    ASSERT_NE(skin.SkinPreviewTemplate.Get(), nullptr);
    engine::GameObject* preview = engine::Instantiate(*skin.SkinPreviewTemplate);
    EXPECT_EQ(preview->GetComponent<PlayerController>(), nullptr) << "the preview model does not play";

    for (const engine::Sprite* icon : {skin.IconLocked.Get(), skin.IconUnlocked.Get()}) {
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->Width(), 256);
      EXPECT_EQ(icon->Height(), 256);
      const size_t opaque = OpaquePixels(*icon);
      EXPECT_GT(opaque, 1000u) << "the icon shows the character";
      // The icon has 65536 pixels, so the count must lie between 1000 and 32768. A blank picture
      // fails the lower limit and a filled square the upper one.
      EXPECT_LT(opaque, 256u * 256u / 2) << "on a transparent background";
    }
    if (skin.IconLocked && skin.IconUnlocked) {
      EXPECT_NE(skin.IconLocked->Pixels().pixels, skin.IconUnlocked->Pixels().pixels) << "locked and unlocked look apart";
    }
    engine::Destroy(character);
    engine::Destroy(preview);
  }
  EXPECT_EQ(categories.size(), 4u) << "every category the game hands out has skins";
  // One more frame runs before the log is read, so errors from handling the created and destroyed
  // objects in that frame are caught as well.
  s.Frames(1);
  EXPECT_FALSE(s.t->rt.GetLog().Memory().Contains(engine::LogLevel::Error, ""))
      << "wearing and showing the skins logs no error";
}

}  // namespace
