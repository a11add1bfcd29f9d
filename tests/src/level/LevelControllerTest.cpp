#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "level/CitizenController.h"
#include "level/GameEndHelper.h"
#include "level/LevelSubcontroller_1.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Palvo::CharacterEmote;
using Vantor::Palvo::CitizenController;

engine::GameObject* Emote(CitizenController& c, const char* name) {
  return &c.transform().Find(std::string("Emotes/") + name)->gameObject();
}

// A level with two townsmen from the start, one who appears at the finish, a finish
// camera and a one-delivery script.
struct TownLevel {
  TownLevel() {
    player = &s.SpawnPlayer();
    level = &s.MakeLevel();
    script = s.levelRoot->AddComponent<Vantor::Palvo::LevelSubcontroller_1>();
    level->_levelSubcontroller = script;
    for (float x : {-2.f, 2.f})
      townsfolk.push_back(s.Spawn("templates/level/Citizen", {x, 0, 10}, &s.levelRoot->transform())
                              ->GetComponent<CitizenController>());
    finisher = s.Spawn("templates/level/Citizen", {0, 0, 12}, &s.levelRoot->transform())
                   ->GetComponent<CitizenController>();
    finisher->gameObject().SetActive(false);
    camera = s.rt().CreateGameObject("FinishCamera");
    camera->transform().SetParent(&s.levelRoot->transform());
    camera->SetActive(false);
    level->_defaultCharacters = {townsfolk[0], townsfolk[1]};
    level->_finishCharacters = {finisher};
    level->_defaultEmote = CharacterEmote::Cold;
    level->_finishCamera = camera;
  }

  PlayScene s;
  PlayScene::PlayerController* player = nullptr;
  PlayScene::LevelController* level = nullptr;
  Vantor::Palvo::LevelSubcontroller_1* script = nullptr;
  std::vector<CitizenController*> townsfolk;
  CitizenController* finisher = nullptr;
  engine::GameObject* camera = nullptr;
};

class LevelControllerTest : public ::testing::Test, public TownLevel {};

TEST_F(LevelControllerTest, StartShowsTheOpeningEmotesAndReadiesTheFinishEffect) {
  s.Frames(1);
  for (CitizenController* c : townsfolk) {
    EXPECT_TRUE(Emote(*c, "Cold")->activeSelf());
    EXPECT_FALSE(Emote(*c, "Party")->activeSelf());
  }
  EXPECT_TRUE(finisher->_effectAppear->activeSelf()) << "the effect is on, to show when he appears";
  EXPECT_FALSE(finisher->gameObject().activeSelf()) << "he stays hidden until the finish";
}

// Cheering comes on the first frame after the finish (no emote delay); the win is
// reported FinishLevelDelay (0.2 s) after it. With the cheers of the default
// characters switched off they keep their opening emote.
TEST(LevelControllerFinishTest, CheersAtOnceAndReportsTheWinAfterItsDelay) {
  for (bool disableDefaultCheers : {false, true}) {
    SCOPED_TRACE(disableDefaultCheers ? "default cheers off" : "default cheers on");
    TownLevel f;  // each case its own run: a level reports its win once
    f.level->_disableCheersForDefaultCharacter = disableDefaultCheers;
    f.s.Frames(1);
    engine::GameObject* carried = f.s.rt().CreateGameObject("Carried");
    f.player->GrabObject(carried, Vantor::Palvo::CollectibleType::Small);

    const float finishedAt = engine::Time::time();
    f.level->PlayFinish();
    EXPECT_TRUE(f.camera->activeSelf()) << "the finish camera turns on";
    f.s.Frames(1);
    EXPECT_FALSE(f.player->IsHoldingObject()) << "the player drops what it holds";
    EXPECT_TRUE(f.finisher->gameObject().activeSelf());
    EXPECT_TRUE(Emote(*f.finisher, "Party")->activeSelf());
    EXPECT_EQ(f.finisher->_characterAnimator->CurrentStateName(), "Cheers");
    for (CitizenController* c : f.townsfolk) {
      EXPECT_EQ(Emote(*c, "Party")->activeSelf(), !disableDefaultCheers);
      EXPECT_EQ(Emote(*c, "Cold")->activeSelf(), disableDefaultCheers);
    }
    EXPECT_FALSE(f.s.hub->GameOver);

    while (!f.s.hub->GameOver && engine::Time::time() - finishedAt < 1.f) f.s.Frames(1);
    EXPECT_NEAR(engine::Time::time() - finishedAt, 0.2f, 1.5f / 60.f) << "reported 0.2 s after the finish";
    ASSERT_EQ(f.s.states.size(), 1u);
    EXPECT_EQ(f.s.states[0], PlayScene::GameState::Done);
  }
}

// The finish belongs to the level: destroying the level stops its routines.
TEST_F(LevelControllerTest, ALevelDestroyedDuringItsFinishReportsNothing) {
  s.Frames(1);
  level->PlayFinish();
  engine::Destroy(s.levelRoot);
  s.Seconds(0.5);
  EXPECT_FALSE(s.hub->GameOver);
  EXPECT_TRUE(s.states.empty());
}

// The level-ending zone: the player entering it fails (or wins) the level once; other
// colliders do nothing.
TEST_F(LevelControllerTest, GameEndZoneEndsTheLevelOnceAndOnlyForThePlayer) {
  engine::GameObject* zone = s.Spawn("templates/level/GameEndZone", {0, 0, 5}, &s.levelRoot->transform());
  zone->GetComponent<Vantor::Casual::SDK::GameEndHelper>()->isFailed = true;
  s.Frames(1);

  engine::GameObject* crate = s.rt().CreateGameObject("Crate");
  crate->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  crate->AddComponent<engine::BoxCollider>();
  crate->transform().SetPosition({0, 1, 5});
  s.Frames(3);
  EXPECT_TRUE(s.states.empty()) << "a collider not tagged Player changes nothing";

  for (int entry = 0; entry < 2; ++entry) {
    player->transform().SetPosition({0, 0, 5});
    s.Frames(3);
    player->transform().SetPosition({0, 0, 0});
    s.Frames(3);
  }
  ASSERT_EQ(s.states.size(), 1u) << "entering a second time does nothing more";
  EXPECT_EQ(s.states[0], PlayScene::GameState::Fail);
  EXPECT_TRUE(s.hub->GameOver);
}

// With the secondary slot on, a copy of the secondary skin's character goes under every
// point; without a record for that skin the level goes on without them.
TEST_F(LevelControllerTest, SecondarySkinsArePlacedWhenTheConfigurationAsks) {
  s.SettleCohort().UseSecondarySlotForAccumulatedSkins = true;
  s.Skins();
  engine::GameObject* a = s.rt().CreateGameObject("SkinPointA");
  engine::GameObject* b = s.rt().CreateGameObject("SkinPointB");
  a->transform().SetParent(&s.levelRoot->transform());
  b->transform().SetParent(&s.levelRoot->transform());
  level->SecondarySkinsTransforms = {&a->transform(), &b->transform()};

  s.hub->SecondarySkin = 100;  // the default, not in the catalogue
  s.Frames(1);
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "[Vantor] Skin 100 does not exist"));
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "[Vantor] Secondary skin instantiation failed: no skin found"));
  EXPECT_EQ(a->transform().childCount(), 0);

  PlayScene::LevelController* second = s.levelRoot->AddComponent<PlayScene::LevelController>();
  second->_levelSubcontroller = script;
  second->SecondarySkinsTransforms = {&a->transform(), &b->transform()};
  s.hub->SecondarySkin = 10;
  s.Frames(1);
  ASSERT_EQ(a->transform().childCount(), 1);
  ASSERT_EQ(b->transform().childCount(), 1);
  EXPECT_NE(a->transform().GetChild(0)->gameObject().GetComponent<PlayScene::PlayerController>(), nullptr);
}

}  // namespace
