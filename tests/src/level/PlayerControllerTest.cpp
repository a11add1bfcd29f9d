#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "level/CollectibleItemTrigger.h"
#include "level/CollectibleObject.h"
#include "level/LevelSubcontroller_1.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Palvo::CollectibleType;

class PlayerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { player = &s.SpawnPlayer(); }
  std::string State() { return player->_playerAnimator->CurrentStateName(); }
  // Where the character stands on the ground (height left out: it settles on the slab).
  glm::vec3 Position() {
    const glm::vec3 p = player->transform().position();
    return {p.x, 0.f, p.z};
  }

  PlayScene s;
  PlayScene::PlayerController* player = nullptr;
};

// The stick's direction is normalised, so any deflection walks at full speed; the
// walking pose needs a deflection above 0.1 on an axis; a centred stick neither moves
// nor turns the character; lifting the finger brings back the idle pose.
TEST_F(PlayerControllerTest, WalksAtFullSpeedInTheStickDirectionAndPosesByDeflection) {
  ASSERT_EQ(State(), "Idle");
  s.HoldStick({0.05f, 0.05f});
  const glm::vec3 start = Position();
  s.Seconds(1.0);
  const glm::vec3 moved = Position() - start;
  EXPECT_EQ(State(), "Idle") << "a small deflection starts no walking pose";
  EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), 5.0f, 0.35f) << "full speed though barely deflected";
  EXPECT_NEAR(moved.x, moved.z, 0.05f) << "diagonally, as the stick points";
  EXPECT_NEAR(player->transform().forward().x, 0.7071f, 0.02f) << "faces its way";

  s.HoldStick({0.f, 0.f});
  const glm::vec3 still = Position();
  const glm::quat facing = player->transform().rotation();
  s.Seconds(0.5);
  EXPECT_NEAR(glm::distance(Position(), still), 0.f, 0.02f) << "a centred stick does not move";
  EXPECT_NEAR(glm::dot(player->transform().rotation(), facing), 1.f, 1e-4f) << "nor turn";

  s.HoldStick({0.f, 1.f});
  s.Seconds(0.2);
  EXPECT_EQ(State(), "Walk");
  s.HoldStick({0.f, 0.f});
  s.Seconds(0.2);
  EXPECT_EQ(State(), "Walk") << "held without deflection, the last pose stays";
  // The lift comes in a frame too short for a physics step; the next step still sees it.
  const double sinceStep = engine::Time::time() - engine::Time::fixedTime();
  s.LiftStick(0.0195 - sinceStep);
  EXPECT_EQ(State(), "Walk") << "no physics step yet";
  s.Frames(2);
  EXPECT_EQ(State(), "Idle");
}

// Each kind has its hold point and its poses: Animal poses as Large; releasing the
// finger while carrying shows the holding pose, not idle. Carrying is faster, and
// dropping (even with nothing carried) brings back the walking speed.
TEST_F(PlayerControllerTest, CarriesEachKindAtItsHoldPointWithItsPoses) {
  struct Case {
    CollectibleType kind;
    const char* holding;
    const char* walking;
  };
  const Case cases[] = {
      {CollectibleType::Vertical, "GrabV", "GrabV-Move"},
      {CollectibleType::Large, "GrabH_01", "GrabH_01-Move"},
      {CollectibleType::Small, "GrabH_02", "GrabH_02-Move"},
      {CollectibleType::Animal, "GrabH_01", "GrabH_01-Move"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holding);
    engine::GameObject* thing = s.rt().CreateGameObject("Thing");
    const engine::Ref<engine::GameObject> thingRef = thing;
    player->GrabObject(thing, c.kind);
    EXPECT_TRUE(player->IsHoldingObject());
    EXPECT_EQ(State(), c.holding);
    EXPECT_EQ(player->CurrentMoveSpeed(), 8.f);
    ASSERT_EQ(thing->transform().parent(), player->HoldPoint(c.kind));
    EXPECT_EQ(thing->transform().localPosition(), glm::vec3(0.f));

    s.Walk({1.f, 0.f}, 0.2);
    EXPECT_EQ(State(), c.walking);
    s.LiftStick();
    s.Frames(3);
    EXPECT_EQ(State(), c.holding) << "the holding pose, not idle";

    player->ThrowObject();
    s.Frames(1);
    EXPECT_FALSE(player->IsHoldingObject());
    EXPECT_FALSE(thingRef) << "a dropped object is destroyed";
    EXPECT_EQ(player->CurrentMoveSpeed(), 5.f);
  }
  player->ThrowObject();
  EXPECT_EQ(player->CurrentMoveSpeed(), 5.f) << "nothing carried: still the walking speed";
}

// The whole road of a one-delivery level: the character walks into the post and picks
// it up (once), the arrow turns from the post to the goal, and the goal ends the level.
TEST_F(PlayerControllerTest, GrabsCarriesAndDeliversThroughTheTriggers) {
  auto& level = s.MakeLevel();
  auto* script = s.levelRoot->AddComponent<Vantor::Palvo::LevelSubcontroller_1>();
  level._levelSubcontroller = script;
  engine::GameObject* post = s.Spawn("templates/level/Collectible_Vertical", {0, 0, 3}, &s.levelRoot->transform());
  engine::GameObject* goal = s.Spawn("templates/level/StageTrigger", {0, 0, 9}, &s.levelRoot->transform());
  engine::GameObject* coin = s.Spawn("templates/level/CoinBig", {0, 0, 6}, &s.levelRoot->transform());
  script->_interactionSequence = {&post->transform(), &goal->transform()};
  script->_isGoalObject = {false, true};
  s.Frames(1);

  engine::GameObject* arrow = player->_arrowObj.Get();
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_FALSE(player->ArrowPointsToGoal());
  // The arrow wears the object colour, then the goal colour (the shipped two differ).
  ASSERT_TRUE(player->_arrowMesh && player->_arrowTargetMaterial && player->_arrowGoalMaterial);
  ASSERT_NE(player->_arrowTargetMaterial.Get(), player->_arrowGoalMaterial.Get());
  EXPECT_EQ(player->_arrowMesh->sharedMaterial.Get(), player->_arrowTargetMaterial.Get());

  s.Walk({0.f, 1.f}, 0.6);
  ASSERT_TRUE(player->IsHoldingObject()) << "walked into the post";
  EXPECT_EQ(post->transform().parent(), player->HoldPoint(CollectibleType::Vertical));
  EXPECT_FALSE(post->GetComponent<engine::Collider>()->enabled()) << "picked up once";
  EXPECT_EQ(script->_currentStage, 1);
  EXPECT_EQ(State(), "GrabV-Move");
  s.Frames(1);
  EXPECT_TRUE(player->ArrowPointsToGoal());
  EXPECT_EQ(player->_arrowMesh->sharedMaterial.Get(), player->_arrowGoalMaterial.Get());
  const glm::vec3 toGoal = goal->transform().position() - arrow->transform().position();
  EXPECT_GT(glm::dot(glm::normalize(toGoal), arrow->transform().forward()), 0.99f) << "the arrow looks at the goal";

  s.Seconds(1.0);
  EXPECT_EQ(script->_currentStage, 2) << "the goal accepted stage 1";
  EXPECT_FALSE(player->IsHoldingObject()) << "the finish drops the post";
  EXPECT_FALSE(coin->activeSelf()) << "the coin on the way was taken: its model hides";
  EXPECT_EQ(s.hub->CurrentCoinsCollected, s.hub->ActiveConfig().CoinsForBigCoin);
  s.Seconds(0.3);
  EXPECT_TRUE(s.hub->GameOver) << "reported won";
  ASSERT_FALSE(s.states.empty());
  EXPECT_EQ(s.states.back(), PlayScene::GameState::Done);
  s.Frames(2);
  EXPECT_FALSE(arrow->activeSelf()) << "no arrow once the level is over";
  EXPECT_EQ(State(), "Idle") << "the level is over";
}

// A frozen character poses by the stick but neither moves nor turns; releasing puts
// the carried object back at its hold point.
TEST_F(PlayerControllerTest, FrozenCharacterPosesButStaysAndReleaseRestoresTheObject) {
  engine::GameObject* thing = s.rt().CreateGameObject("Thing");
  player->GrabObject(thing, CollectibleType::Large);
  player->FreezeMovement();
  const glm::vec3 start = Position();
  s.Walk({1.f, 0.f}, 0.5);
  EXPECT_EQ(State(), "GrabH_01-Move");
  EXPECT_NEAR(glm::distance(Position(), start), 0.f, 0.02f);
  thing->transform().SetParent(nullptr);
  player->ReleaseMovement();
  EXPECT_FALSE(player->IsMoveBlocked());
  EXPECT_EQ(thing->transform().parent(), player->HoldPoint(CollectibleType::Large));
  s.Seconds(0.3);
  EXPECT_GT(glm::distance(Position(), start), 0.5f) << "walks again";
}

TEST_F(PlayerControllerTest, ResetReadiesTheCharacterAndProgressReportsWholePercents) {
  engine::GameObject* thing = s.rt().CreateGameObject("Thing");
  const engine::Ref<engine::GameObject> thingRef = thing;
  player->GrabObject(thing, CollectibleType::Small);
  player->FreezeMovement();
  player->transform().SetPosition({3, 0, 4});
  auto& level = s.MakeLevel();
  player->ResetPlayer();
  s.Frames(1);
  EXPECT_EQ(Position(), glm::vec3(0.f));
  EXPECT_FALSE(player->IsHoldingObject());
  EXPECT_FALSE(player->IsMoveBlocked());
  EXPECT_EQ(player->CurrentMoveSpeed(), 5.f);
  EXPECT_FALSE(thingRef);
  EXPECT_EQ(player->CurrentMaxProgressionPoints, level.NeededProgression);

  struct Case {
    int maximum;
    int percentAfterFirst;
  };
  for (const Case c : {Case{1, 100}, Case{3, 33}, Case{0, 0}}) {
    player->CurrentProgressionPoints = 0;
    player->CurrentMaxProgressionPoints = c.maximum;
    player->IncreaseProgress();
    EXPECT_EQ(s.hub->GetLevelProgress(), c.percentAfterFirst) << "maximum " << c.maximum;
  }
}

// The player stands still while the game is over, whatever the stick says.
TEST_F(PlayerControllerTest, StandsStillWhileTheGameIsOver) {
  s.hub->GameOver = true;
  const glm::vec3 start = Position();
  s.Walk({0.f, 1.f}, 0.5);
  EXPECT_NEAR(glm::distance(Position(), start), 0.f, 0.02f);
  EXPECT_EQ(State(), "Idle");
}

}  // namespace
