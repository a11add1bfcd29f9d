#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "level/AiMoveToLocation.h"
#include "level/ChaoticCitizenMovement.h"
#include "level/CollectibleObject.h"
#include "level/EnemyGroupAi.h"
#include "level/LevelSubcontroller_1.h"
#include "level/LevelSubcontroller_3.h"
#include "level/LevelSubcontroller_4.h"
#include "level/LevelSubcontroller_5.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using namespace Vantor::Palvo;

class StageScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = &s.SpawnPlayer();
    level = &s.MakeLevel();
  }
  template <class Script>
  Script& Use() {
    auto* script = s.levelRoot->AddComponent<Script>();
    level->_levelSubcontroller = script;
    return *script;
  }
  engine::GameObject* Child(const std::string& name) {
    engine::GameObject* go = s.rt().CreateGameObject(name);
    go->transform().SetParent(&s.levelRoot->transform());
    return go;
  }
  /// A grab of `kind` by the player (the object comes from nowhere, as a pick-up does).
  void Grab(CollectibleType kind = CollectibleType::Large) { player->GrabObject(Child("Carried"), kind); }
  /// The player stepping into `zone` and out again.
  void Enter(engine::GameObject& zone) {
    player->transform().SetPosition(zone.transform().position());
    s.Frames(3);
    player->transform().SetPosition({0, 0, -5});
    s.Frames(3);
  }
  /// Seconds from now until the win is reported (or -1 within `limit`).
  float SecondsToWin(float limit = 10.f) {
    const float from = engine::Time::time();
    while (!s.hub->GameOver && engine::Time::time() - from < limit) s.Frames(1);
    return s.hub->GameOver ? engine::Time::time() - from : -1.f;
  }
  bool Won() const { return !s.states.empty() && s.states.back() == PlayScene::GameState::Done; }

  PlayScene s;
  PlayScene::PlayerController* player = nullptr;
  PlayScene::LevelController* level = nullptr;
};

// The goal accepts stage 1 only: entered before the pickup it does nothing; after the
// pickup the same entry finishes a two-stage level.
TEST_F(StageScriptsTest, TheGoalCountsOnlyAfterThePickup) {
  auto& script = Use<LevelSubcontroller_1>();
  engine::GameObject* goal = s.Spawn("templates/level/StageTrigger", {0, 0, 6}, &s.levelRoot->transform());
  script._interactionSequence = {&Child("Object")->transform(), &goal->transform()};
  script._isGoalObject = {false, true};
  s.Frames(1);

  Enter(*goal);
  EXPECT_EQ(script._currentStage, 0);
  Grab();
  EXPECT_EQ(script._currentStage, 1);
  Enter(*goal);
  EXPECT_EQ(script._currentStage, 2);
  s.Seconds(0.3);
  EXPECT_TRUE(Won());
  bool isGoal = true;
  EXPECT_EQ(level->GetCurrentTarget(isGoal), nullptr) << "past the end of the sequence: no target";
  EXPECT_FALSE(isGoal);
}

// Script 1 (and 2) finish at StagesCount and show their extra objects at stage 2.
TEST_F(StageScriptsTest, OneDeliveryScriptShowsItsObjectsAtStageTwoAndFinishesAtStagesCount) {
  auto& script = Use<LevelSubcontroller_1>();
  engine::GameObject* extra = Child("Extra");
  extra->SetActive(false);
  script._objectsForLastStage = {extra};
  script.StagesCount = 3;
  s.Frames(1);
  level->NextStage();
  level->NextStage();
  EXPECT_TRUE(extra->activeSelf()) << "stage 2";
  s.Seconds(0.5);
  EXPECT_FALSE(s.hub->GameOver) << "no finish before stage 3";
  level->NextStage();
  EXPECT_GT(SecondsToWin(), 0.f);
}

// Script 3: each delivery raises its house, drops the object and sends its townsmen
// walking; the rain stays under the main scene's rain root while the level plays and is
// removed at the finish. With the StagesCount of 2 the first delivery already finishes.
TEST_F(StageScriptsTest, HouseScriptBuildsEachHouseAndFinishesAtStagesCount) {
  auto& script = Use<LevelSubcontroller_3>();
  engine::GameObject* rainRoot = s.rt().CreateGameObject("RainRoot");
  s.hub->RainRoot = &rainRoot->transform();
  engine::GameObject* rain = Child("Rain");
  const engine::Ref<engine::GameObject> rainRef = rain;
  script.RainObj = rain;
  struct Site {
    engine::GameObject *house, *base;
    AiMoveToLocation* walker;
  };
  std::vector<Site> sites;
  for (int i = 0; i < 3; ++i) {
    Site site{Child("House"), Child("Base"), nullptr};
    site.house->SetActive(false);
    engine::GameObject* townsman = s.Spawn("templates/level/Citizen", {0, 0, 20}, &s.levelRoot->transform());
    site.walker = townsman->AddComponent<AiMoveToLocation>();
    site.walker->_targetLocationToMove = &site.house->transform();
    sites.push_back(site);
  }
  script.FirstHouse = sites[0].house, script.FirstHouseBase = sites[0].base, script.FirstStageCitizens = {sites[0].walker};
  script.SecondHouse = sites[1].house, script.SecondHouseBase = sites[1].base, script.SecondStageCitizens = {sites[1].walker};
  script.ThirdHouse = sites[2].house, script.ThirdHouseBase = sites[2].base, script.ThirdStageCitizens = {sites[2].walker};
  script.StagesCount = 6;
  s.Frames(1);
  EXPECT_EQ(rain->transform().parent(), &rainRoot->transform());

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("house " + std::to_string(i + 1));
    Grab();
    EXPECT_FALSE(sites[i].house->activeSelf());
    level->NextStage();
    EXPECT_TRUE(sites[i].house->activeSelf());
    EXPECT_FALSE(sites[i].base->activeSelf());
    EXPECT_FALSE(player->IsHoldingObject());
    EXPECT_TRUE(sites[i].walker->_moveStarted);
    if (i + 1 < 3) {
      EXPECT_FALSE(sites[i + 1].walker->_moveStarted);
    }
    if (i < 2) {
      s.Seconds(0.3);
      EXPECT_FALSE(s.hub->GameOver) << "no finish before the third house";
    }
  }
  EXPECT_GT(SecondsToWin(), 0.f);
  EXPECT_FALSE(rainRef) << "the rain is removed at the finish";
}

TEST(StageScriptsHouseTest, WithTheDefaultStagesCountTheFirstDeliveryFinishes) {
  PlayScene s;
  s.SpawnPlayer();
  auto& level = s.MakeLevel();
  auto* script = s.levelRoot->AddComponent<LevelSubcontroller_3>();
  level._levelSubcontroller = script;
  ASSERT_EQ(script->StagesCount, 2);
  s.Frames(1);
  level.NextStage();
  level.NextStage();
  s.Seconds(0.3);
  EXPECT_TRUE(s.hub->GameOver);
  EXPECT_EQ(s.states.back(), PlayScene::GameState::Done);
}

// A level replaced before its finish takes its rain along, though the rain hangs under
// the main scene's rain root.
TEST_F(StageScriptsTest, HouseLevelDestroyedEarlyTakesItsRain) {
  auto& script = Use<LevelSubcontroller_3>();
  engine::GameObject* rainRoot = s.rt().CreateGameObject("RainRoot");
  s.hub->RainRoot = &rainRoot->transform();
  engine::GameObject* rain = Child("Rain");
  const engine::Ref<engine::GameObject> rainRef = rain;
  script.RainObj = rain;
  s.Frames(1);
  ASSERT_EQ(rain->transform().parent(), &rainRoot->transform());
  engine::Destroy(s.levelRoot);
  s.Frames(1);
  EXPECT_FALSE(rainRef);
  EXPECT_EQ(rainRoot->transform().childCount(), 0);
}

// Script 4: townsmen appear one a second; the grab only counts; the delivery plays the
// bucket, freezes the player, puts the fire out 2 s later, stops the townsmen 1.5 s
// after that and begins the finish, which reports the win 0.2 s later.
TEST_F(StageScriptsTest, FireScriptPutsTheFireOutAndFinishesThreeAndAHalfSecondsAfterTheDelivery) {
  auto& script = Use<LevelSubcontroller_4>();
  engine::GameObject* bucket = s.Spawn("templates/level/Bucket", {3, 0, 3}, &s.levelRoot->transform());
  script._bucketAnimator = bucket->GetComponent<engine::Animator>();
  engine::GameObject* fire = Child("Flames");
  script._fire = fire;
  engine::GameObject* place = Child("Place");
  place->transform().SetPosition({0, 0, 30});
  std::vector<ChaoticCitizenMovement*> scared;
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* townsman = s.Spawn("templates/level/Citizen", {0, 0, 10}, &s.levelRoot->transform());
    auto* run = townsman->AddComponent<ChaoticCitizenMovement>();
    run->_aiController = townsman->GetComponent<CitizenController>();
    run->_targetLocations = {&place->transform()};
    townsman->SetActive(false);
    scared.push_back(run);
  }
  script._scaredCitizens = {scared[0], scared[1]};
  s.Frames(1);

  s.Seconds(0.9);
  EXPECT_FALSE(scared[0]->gameObject().activeSelf());
  s.Seconds(0.2);
  EXPECT_TRUE(scared[0]->gameObject().activeSelf()) << "the first 1 s after the start";
  EXPECT_TRUE(scared[0]->_moveStarted);
  EXPECT_FALSE(scared[1]->gameObject().activeSelf());
  s.Seconds(1.0);
  EXPECT_TRUE(scared[1]->_moveStarted) << "the second a second later";

  player->GrabObject(bucket, CollectibleType::Small);
  EXPECT_EQ(script._currentStage, 1);
  EXPECT_FALSE(player->IsMoveBlocked()) << "the grab only counts";
  const float deliveredAt = engine::Time::time();
  level->NextStage();
  EXPECT_EQ(bucket->GetComponent<engine::Animator>()->CurrentStateName(), "Active");
  EXPECT_TRUE(player->IsMoveBlocked());
  s.Seconds(1.9);
  EXPECT_TRUE(fire->activeSelf());
  s.Seconds(0.2);
  EXPECT_FALSE(fire->activeSelf()) << "out 2 s after the delivery";
  EXPECT_TRUE(scared[0]->_moveStarted);
  while (scared[0]->_moveStarted && engine::Time::time() - deliveredAt < 5) s.Frames(1);
  EXPECT_NEAR(engine::Time::time() - deliveredAt, 3.5f, 1.5f / 60.f) << "the townsmen stop 3.5 s after";
  EXPECT_FALSE(scared[1]->_moveStarted);
  EXPECT_FALSE(s.hub->GameOver);
  EXPECT_NEAR(SecondsToWin(), 0.2f, 1.5f / 60.f);
}

// Script 5: the enemy camera goes off after its delay; the delivery throws the boulder
// forward (it leaves the hold point, turns solid on layer 10 with a body of its own and
// keeps flying), kills the group and finishes 1.5 s later.
TEST_F(StageScriptsTest, BoulderScriptThrowsTheBoulderKillsTheGroupAndFinishes) {
  auto& script = Use<LevelSubcontroller_5>();
  engine::GameObject* cam = Child("EnemyCamera");
  script._enemyCamera = cam;
  engine::GameObject* boulder = s.Spawn("templates/level/Boulder", {0, 0, 2}, &s.levelRoot->transform());
  script._boulder = boulder;
  const engine::Ref<engine::GameObject> boulderRef = boulder;
  engine::GameObject* group = s.Spawn("templates/level/EnemyGroup", {0, 0, 40}, &s.levelRoot->transform());
  group->transform().SetEulerAngles({0, 180, 0});
  script._aiGroup = group->GetComponent<EnemyGroupAi>();
  s.Frames(1);
  s.Seconds(1.9);
  EXPECT_TRUE(cam->activeSelf());
  s.Seconds(0.2);
  EXPECT_FALSE(cam->activeSelf()) << "off after 2 s";

  s.Walk({0.f, 1.f}, 0.6);  // into the boulder
  ASSERT_TRUE(player->IsHoldingObject());
  ASSERT_EQ(boulder->transform().parent(), player->HoldPoint(CollectibleType::Large));
  s.LiftStick();
  const float deliveredAt = engine::Time::time();
  level->NextStage();
  EXPECT_TRUE(player->IsMoveBlocked());
  EXPECT_FALSE(player->IsHoldingObject());
  EXPECT_EQ(boulder->transform().parent(), &s.levelRoot->transform()) << "it left the hold point";
  EXPECT_EQ(boulder->layer(), LevelSubcontroller_5::THROWN_BOULDER_LAYER);
  auto* collider = boulder->GetComponent<engine::Collider>();
  EXPECT_FALSE(collider->isTrigger());
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(script._aiGroup->_isDead);
  EXPECT_EQ(script._aiGroup->_citizens[0]->_characterAnimator->CurrentStateName(), "Death1");

  const glm::vec3 thrownFrom = boulder->transform().position();
  s.Frames(1);
  EXPECT_EQ(boulder->GetComponent<CollectibleObject>(), nullptr) << "no longer a pick-up";
  ASSERT_NE(boulder->GetComponent<engine::Rigidbody>(), nullptr);
  s.Seconds(0.3);
  EXPECT_TRUE(boulderRef) << "the drop does not take the boulder";
  const glm::vec3 flown = boulder->transform().position() - thrownFrom;
  EXPECT_GT(glm::dot(flown, player->transform().forward()), 3.f) << "it flies forward";

  while (!s.hub->GameOver && engine::Time::time() - deliveredAt < 5) s.Frames(1);
  EXPECT_NEAR(engine::Time::time() - deliveredAt, 1.7f, 1.5f / 60.f) << "finish 1.5 s after, win 0.2 s later";
  EXPECT_TRUE(Won());
}

}  // namespace
