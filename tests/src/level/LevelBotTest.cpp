/*
 * Checks that palvo::LevelBot steers round what stands between the character and its goal. Course
 * builds a level with one target and one obstacle. Each bot run alternates Step() with a single
 * frame until the script's stage leaves 0, and gives up after 480 frames.
 */
#include <gtest/gtest.h>

#include "level/LevelBot.h"
#include "level/LevelSubcontroller_1.h"
#include "level/StageCheckTrigger.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;

// A goal straight ahead (the first stage's target) behind something the character must
// not walk through: a wall, which stops a straight walk, or another pick-up, which it
// would carry off.
struct Course {
  PlayScene s;
  PlayScene::PlayerController* player = nullptr;
  Vantor::Palvo::LevelSubcontroller_1* script = nullptr;

  explicit Course(const char* obstacle, glm::vec3 scale = glm::vec3(1.f)) {
    player = &s.SpawnPlayer();
    auto& level = s.MakeLevel();
    script = s.levelRoot->AddComponent<Vantor::Palvo::LevelSubcontroller_1>();
    level._levelSubcontroller = script;
    engine::GameObject* goal = s.Spawn("templates/level/StageTrigger", {0, 0, 10}, &s.levelRoot->transform());
    goal->GetComponent<Vantor::Palvo::StageCheckTrigger>()->_stageNeeded = {0};
    script->_interactionSequence = {&goal->transform()};
    script->_isGoalObject = {true};
    script->StagesCount = 99;
    s.Spawn(obstacle, {0, 0, 5}, &s.levelRoot->transform())->transform().SetLocalScale(scale);
    s.Frames(1);
  }
};

TEST(LevelBotTest, AWallStopsAStraightWalkAndTheBotGoesRoundIt) {
  {
    // A control run without the bot, in its own scope so that its scene is gone before the second
    // course is built.
    Course c("templates/level/Wall", {2, 1, 1});  // 8 wide
    c.s.Walk({0.f, 1.f}, 4.0);
    EXPECT_LT(c.player->transform().position().z, 5.f) << "the wall stops the character";
    EXPECT_EQ(c.script->_currentStage, 0);
  }
  Course c("templates/level/Wall", {2, 1, 1});
  palvo::LevelBot bot;
  float widest = 0;
  for (int i = 0; i < 60 * 8 && c.script->_currentStage == 0; ++i) {
    bot.Step();
    c.s.Frames(1);
    widest = std::max(widest, std::abs(c.player->transform().position().x));
  }
  EXPECT_EQ(c.script->_currentStage, 1) << "reached the goal";
  // Half of the wall's width of 8 is 4, so a path has to pass 4 to one side to clear its end.
  EXPECT_GT(widest, 4.f) << "round the end of the wall";
  bot.Step();  // no target left: the finger lifts
  EXPECT_FALSE(bot.Holding());
}

TEST(LevelBotTest, KeepsOutOfPickUpsThatAreNotTheTarget) {
  Course c("templates/level/Collectible_Small");
  palvo::LevelBot bot;
  for (int i = 0; i < 60 * 8 && c.script->_currentStage == 0; ++i) {
    bot.Step();
    c.s.Frames(1);
  }
  EXPECT_EQ(c.script->_currentStage, 1);
  // Picking up the box would also take the stage from 0 to 1, so only the empty hands prove that
  // the goal was what counted.
  EXPECT_FALSE(c.player->IsHoldingObject()) << "walked round the box on the way";
}

}  // namespace
