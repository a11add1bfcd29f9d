// The game manager joins the player to each level itself: the saved skin is worn at
// start-up (a skin the catalogue lost falls back to the default), each built level
// becomes the current one with the player reset into it and subscribed, the virtual
// cameras follow whichever character is worn, and an unlocked skin can be put on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/PlayerPrefs.h"
#include "engine/vcam/VirtualCamera.h"
#include "skins/SkinsConfigurationPreset.h"
#include "support/LevelScene.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using palvo_test::LevelScene;
using palvo_test::PlayScene;
using Vantor::Casual::SDK::CommonGameConfig;

CommonGameConfig& ControlConfig(LevelScene& s) {
  return *s.rt().Assets().Load<CommonGameConfig>("config/common_control");
}

TEST(PlayerWiringTest, StartWearsTheSavedSkinAndJoinsThePlayerToTheBuiltLevel) {
  LevelScene s;
  s.Start(1);
  auto* gm = s.hub;
  EXPECT_EQ(gm->CurrentSkin, 10);
  EXPECT_EQ(s.player->transform().parent(), &s.playerRoot->transform());
  EXPECT_EQ(gm->CurrentLevelController.Get(), s.levelRoot->GetComponent<PlayScene::LevelController>());
  EXPECT_EQ(s.player->CurrentMaxProgressionPoints, 1) << "the player was reset into the level";

  // A new level drops the run-time listeners and subscribes the player again.
  ASSERT_GE(gm->OnGameStateChanged.RuntimeListenerCount(), 2u);
  const engine::GameObject* before = s.levelRoot;
  EXPECT_EQ(gm->NextLevel(true, false, false), 1) << "the new level's NeededProgression";
  EXPECT_NE(gm->CurrentLevelGO.Get(), before);
  EXPECT_EQ(gm->CurrentLevelController.Get(), gm->CurrentLevelGO->GetComponent<PlayScene::LevelController>());
  EXPECT_EQ(gm->OnGameStateChanged.RuntimeListenerCount(), 1u) << "only the player's handler";
}

// Between levels the character is reset in place, or re-created from the worn skin
// when the configuration asks for a new instance.
TEST(PlayerWiringTest, ANewLevelResetsThePlayerInPlaceOrMakesANewOne) {
  for (bool newInstance : {false, true}) {
    SCOPED_TRACE(newInstance ? "ResetPlayerInstance" : "reset in place");
    LevelScene s;
    ControlConfig(s).ResetPlayerInstance = newInstance;
    s.Start(1);
    engine::Ref<PlayScene::PlayerController> old(s.player);
    s.Walk({0.f, 1.f}, 0.3);
    s.LiftStick();
    ASSERT_GT(glm::length(old->transform().position()), 0.5f) << "the character walked";

    s.hub->NextLevel(true, false, false);
    s.Frames(1);
    PlayScene::PlayerController* now = s.hub->CurrentPlayerController.Get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(static_cast<bool>(old), !newInstance) << "the old character is kept only when reset in place";
    EXPECT_EQ(now == old.Get(), !newInstance);
    EXPECT_LT(glm::length(now->transform().position()), 0.01f) << "back at the start";
    EXPECT_EQ(s.hub->OnGameStateChanged.RuntimeListenerCount(), 1u) << "the current character is subscribed";
    ControlConfig(s).ResetPlayerInstance = false;
  }
}

TEST(PlayerWiringTest, TheVirtualCamerasFollowTheWornCharacterWhileTracking) {
  LevelScene s;
  s.Start(1);
  auto* cam = s.rt().CreateGameObject("Cam")->AddComponent<engine::VirtualCamera>();
  s.hub->VirtualCameras = {engine::Ref<engine::VirtualCamera>(), cam};  // an empty entry is skipped
  s.skins->ChangeSkin(10, false);
  ASSERT_TRUE(s.hub->CurrentPlayerController);
  EXPECT_EQ(cam->Follow(), &s.hub->CurrentPlayerController->transform());

  s.Frames(1);
  cam->SetFollow(nullptr);
  s.hub->IsTracking = false;
  s.skins->ChangeSkin(10, false);
  EXPECT_EQ(cam->Follow(), nullptr) << "no tracking, no follow";
}

// A saved skin the catalogue no longer holds would leave the game without a player.
TEST(PlayerWiringTest, ASavedSkinOutsideTheCatalogueFallsBackToTheDefault) {
  LevelScene s;
  PlayerPrefs::SetInt("cskin", 77);
  s.Start(1);
  EXPECT_TRUE(s.Logged(LogLevel::Error, "Saved \"cskin\" = 77 names no skin of the catalogue"));
  EXPECT_EQ(s.hub->CurrentSkin, 10);
  EXPECT_EQ(PlayerPrefs::GetInt("cskin"), 10);
  EXPECT_NE(s.player, nullptr);
}

// Unlocking with apply wears the skin and saves it; without, it is only owned.
TEST(PlayerWiringTest, UnlockSkinWithApplyWearsTheSkinAndSavesIt) {
  LevelScene s;
  s.Start(1);
  auto preset = std::make_unique<Vantor::Casual::SDK::SkinsConfigurationPreset>();
  preset->SetTypeInfo(&engine::TypeOf<Vantor::Casual::SDK::SkinsConfigurationPreset>());
  preset->Skins = s.skins->SkinsPreset->Skins;
  for (int index : {12, 13}) {
    Vantor::Casual::SDK::Skin skin = preset->Skins.front();
    skin.Index = index;
    preset->Skins.push_back(skin);
  }
  s.skins->SkinsPreset = preset.get();

  s.hub->UnlockSkin(13, false);
  EXPECT_TRUE(s.hub->IsSkinUnlocked(13));
  EXPECT_EQ(s.hub->CurrentSkin, 10) << "owned, not worn";

  engine::Ref<PlayScene::PlayerController> old = s.hub->CurrentPlayerController;
  s.hub->UnlockSkin(12, true);
  EXPECT_TRUE(s.hub->IsSkinUnlocked(12));
  EXPECT_EQ(s.hub->CurrentSkin, 12);
  EXPECT_EQ(PlayerPrefs::GetInt("cskin"), 12);
  EXPECT_EQ(PlayerPrefs::GetString("skins"), "10,13,12");
  EXPECT_NE(s.hub->CurrentPlayerController.Get(), old.Get()) << "the new skin's character";
  s.Frames(1);
  EXPECT_FALSE(old);
  s.skins->SkinsPreset.Reset();
}

}  // namespace
