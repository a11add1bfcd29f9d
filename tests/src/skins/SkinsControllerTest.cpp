/*
 * Exercises the skins controller against a small catalogue built in memory, and once against the
 * shipped one. The fixture hands its preset to the controller, which looks skins up in it, creates
 * characters under the player root and previews under the preview root, and records the worn skin
 * in the game manager. Destroyed objects last until the end of the frame, so the tests run a frame
 * between a change and the check that something is gone. The controller refers to the fixture's
 * preset, so that reference has to be dropped before the preset is freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "skins/SkinsConfigurationPreset.h"
#include "skins/SkinsController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using namespace Vantor::Casual::SDK;
using namespace Vantor::AppSDK::Services;

// A catalogue of a few skins: 10 and 12 wear the default character, 11 has no
// template, 31 is a prize-machine skin, 35 a surprise-chest one and 41/42 the
// accumulation pool. Skin 12 is listed twice: lookups take the first.
class SkinsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    preset = std::make_unique<SkinsConfigurationPreset>();
    // The preset is constructed here and not loaded as an asset, so its type information is set by
    // hand.
    preset->SetTypeInfo(&engine::TypeOf<SkinsConfigurationPreset>());
    engine::GameObject* character = s.rt().Assets().LoadTemplate("templates/player/Player_10");
    engine::GameObject* preview = s.rt().Assets().LoadTemplate("templates/player/SkinPreview_10");
    // Every record gets the same preview, and only the character template varies. No icons are
    // set.
    auto add = [&](int index, SkinUniqueness u, engine::GameObject* templ) {
      Skin skin;
      skin.Index = index;
      skin.Uniqueness = u;
      skin.SkinTemplate = templ;
      skin.SkinPreviewTemplate = preview;
      preset->Skins.push_back(skin);
    };
    add(10, SkinUniqueness::Common, character);
    add(11, SkinUniqueness::Common, nullptr);
    add(12, SkinUniqueness::Common, character);
    add(31, SkinUniqueness::PrizeMachine, character);
    add(35, SkinUniqueness::SurpriseChest, character);
    add(41, SkinUniqueness::Accumulation, character);
    add(42, SkinUniqueness::Accumulation, character);
    // The repeated 12 has no template and a different category, so a lookup that took the last
    // match would fail both the category check and the test that wears skin 12.
    add(12, SkinUniqueness::PrizeMachine, nullptr);
    s.Hub();
    skins = &s.Skins(preset.get());
    previewRoot = s.rt().CreateGameObject("PreviewRoot");
    garage = s.rt().CreateGameObject("Garage");
    previewRoot->transform().SetParent(&garage->transform());
    skins->PreviewRootObj = &previewRoot->transform();
    s.Frames(1);
  }
  // Runs while the scene is still alive, so the controller must let go of the preset before its
  // memory is released.
  void TearDown() override {
    skins->SkinsPreset.Reset();
    preset.reset();
  }
  std::vector<int> Indices(SkinUniqueness u) {
    std::vector<int> out;
    for (const Skin& k : skins->GetSkins(u)) out.push_back(k.Index);
    return out;
  }
  engine::Transform& Root() { return *skins->PlayerRootObj; }

  PlayScene s;
  std::unique_ptr<SkinsConfigurationPreset> preset;
  SkinsController* skins = nullptr;
  engine::GameObject* previewRoot = nullptr;
  engine::GameObject* garage = nullptr;
};

TEST_F(SkinsControllerTest, LooksSkinsUpInCatalogueOrder) {
  ASSERT_NE(preset->GetSkinById(12), nullptr);
  EXPECT_EQ(preset->GetSkinById(12)->Uniqueness, SkinUniqueness::Common) << "the first record with that index";
  EXPECT_EQ(preset->GetSkinById(7), nullptr);
  EXPECT_EQ(Indices(SkinUniqueness::Common), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(Indices(SkinUniqueness::Accumulation), (std::vector<int>{41, 42}));
  // Listing a category goes through all the records, so the second 12 appears here although a
  // lookup by index never returns it.
  EXPECT_EQ(Indices(SkinUniqueness::PrizeMachine), (std::vector<int>{31, 12}));
  // The garage root is the parent of the preview root, which is why SetUp nests the two.
  EXPECT_EQ(skins->GetGarageRoot(), garage);
  EXPECT_EQ(skins->GetIconForSkin(7), nullptr);
}

// Skin 35 exists but its category has no analytics description, so it gives the same empty result
// as the unknown index 7.
TEST_F(SkinsControllerTest, DescribesSkinsForAnalyticsByCategory) {
  struct Case {
    int index;
    bool found;
    SkinRarityType rarity;
    CurrencyType currency;
  };
  const Case cases[] = {
      {10, true, SkinRarityType::common, CurrencyType::currency},
      {31, true, SkinRarityType::epic, CurrencyType::achievement},
      {41, true, SkinRarityType::rare, CurrencyType::ads},
      {35, false, {}, {}},
      {7, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    auto [found, info] = skins->GetSkinInfo(c.index);
    EXPECT_EQ(found, c.found);
    ASSERT_EQ(info.has_value(), c.found);
    // The optional is empty for these cases, so the fields below must not be read.
    if (!found) continue;
    EXPECT_EQ(info->SkinId, c.index);
    EXPECT_EQ(info->SkinType, SkinType::character);
    EXPECT_EQ(info->SkinGettingType, SkinGettingType::random);
    EXPECT_EQ(info->SkinRarityType, c.rarity);
    EXPECT_EQ(info->CurrencyType, c.currency);
  }
}

// Wearing a skin makes its character under the player root and hands it to the game
// manager; the old one is renamed and gone by the end of the frame.
TEST_F(SkinsControllerTest, WearingASkinCreatesThePlayerUnderThePlayerRoot) {
  skins->ChangeSkin(10, false);
  ASSERT_EQ(Root().childCount(), 1);
  auto* first = Root().GetChild(0)->gameObject().GetComponent<PlayScene::PlayerController>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(s.hub->CurrentPlayerController.Get(), first);
  EXPECT_EQ(s.hub->CurrentSkin, 10);
  s.Frames(1);

  skins->ChangeSkin(12, true);
  // The new character is added before the old one has gone, so for the rest of this frame child 0
  // is still the old one.
  ASSERT_EQ(Root().childCount(), 2) << "the old character lasts until the end of the frame";
  EXPECT_EQ(Root().GetChild(0)->gameObject().name(), "Player_10_DELETE");
  s.Frames(1);
  ASSERT_EQ(Root().childCount(), 1);
  EXPECT_EQ(s.hub->CurrentSkin, 12);
  EXPECT_EQ(s.hub->CurrentPlayerController.Get(),
            Root().GetChild(0)->gameObject().GetComponent<PlayScene::PlayerController>());
  EXPECT_EQ(previewRoot->transform().childCount(), 1) << "its preview is shown";

  // PreparePreview replaces the preview of 12 left by the call above, and the frame lets that one
  // disappear before counting.
  skins->PreparePreview(10);
  s.Frames(1);
  EXPECT_EQ(previewRoot->transform().childCount(), 1) << "one preview at a time";
  skins->RemovePreviewObj();
  s.Frames(1);
  EXPECT_EQ(previewRoot->transform().childCount(), 0);
}

// The two failures end differently. An unknown index is rejected before anything is touched, while
// a skin without a template is noticed only after the worn character has been marked for removal,
// so the player is left without one. In both cases CurrentSkin keeps its old value of 10.
TEST_F(SkinsControllerTest, AnUnknownSkinOrOneWithoutTemplateIsLogged) {
  skins->ChangeSkin(10, false);
  s.Frames(1);
  engine::GameObject* worn = &Root().GetChild(0)->gameObject();
  const engine::Ref<engine::GameObject> wornRef = worn;

  skins->ChangeSkin(7, false);
  s.Frames(1);
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "[Vantor] Skin 7 does not exist"));
  EXPECT_TRUE(wornRef) << "the worn character stays";
  EXPECT_EQ(s.hub->CurrentSkin, 10);

  skins->ChangeSkin(11, false);
  // The rename happens within the call and the object lasts until the frame ends, so the raw
  // pointer may still be read here but not after the next line.
  EXPECT_EQ(worn->name(), "Player_10_DELETE");
  s.Frames(1);
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "[Vantor] SkinTemplate for 11 skin does not exist. Instantiation failed"));
  EXPECT_FALSE(wornRef);
  EXPECT_EQ(Root().childCount(), 0) << "no character until the next skin that has one";
  EXPECT_EQ(s.hub->CurrentSkin, 10);

  // The argument chooses which skin is looked up: true takes SecondarySkin, here an index outside
  // the catalogue, and false takes CurrentSkin.
  s.hub->SecondarySkin = 100;
  EXPECT_EQ(skins->GetPlayerSkinTemplate(true), nullptr);
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "[Vantor] Skin 100 does not exist"));
  EXPECT_NE(skins->GetPlayerSkinTemplate(false), nullptr) << "the worn skin 10";
}

TEST_F(SkinsControllerTest, AccumulationDrawsOnlyLockedSkinsOfItsPool) {
  std::set<int> drawn;
  // Fifty draws from two skins make it practically certain that both appear, and the exact set
  // shows that no other category gets in.
  for (int i = 0; i < 50; ++i) drawn.insert(skins->GetRandomSkinForAccumulation());
  EXPECT_EQ(drawn, (std::set<int>{41, 42}));
  s.hub->UnlockedSkins.push_back(41);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(skins->GetRandomSkinForAccumulation(), 42) << "the one locked skin";
  s.hub->UnlockedSkins.push_back(42);
  EXPECT_EQ(skins->GetRandomSkinForAccumulation(), -1) << "all unlocked";
  // Records 5 and 6 of the list are 41 and 42, so the whole Accumulation pool goes and the second
  // 12 stays.
  preset->Skins.erase(preset->Skins.begin() + 5, preset->Skins.begin() + 7);
  // With neither 41 nor 42 owned any more, the -1 below comes from the missing pool and not from
  // everything being unlocked.
  s.hub->UnlockedSkins = {10};
  EXPECT_EQ(skins->GetRandomSkinForAccumulation(), -1) << "no Accumulation skin at all";
}

// The shipped catalogue puts the default character on: the player is made from skin 10.
TEST(ShippedSkinsTest, TheDefaultSkinMakesThePlayer) {
  PlayScene s;
  s.Hub();
  SkinsController& skins = s.Skins();
  s.Frames(1);
  skins.ChangeSkin(GameManager::DEFAULT_SKIN, false);
  auto* player = s.hub->CurrentPlayerController.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->gameObject().CompareTag(PlayScene::PlayerController::PLAYER_TAG));
  // The character must hang directly under the player root, since other code finds the worn one as
  // that root's child.
  EXPECT_EQ(player->transform().parent(), &s.playerRoot->transform());
  for (auto kind : {Vantor::Palvo::CollectibleType::Vertical, Vantor::Palvo::CollectibleType::Large,
                    Vantor::Palvo::CollectibleType::Small, Vantor::Palvo::CollectibleType::Animal})
    EXPECT_NE(player->HoldPoint(kind), nullptr) << "a hold point for kind " << static_cast<int>(kind);
}

}  // namespace
