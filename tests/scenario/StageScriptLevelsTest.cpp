#include <gtest/gtest.h>

#include "support/LevelScene.h"

namespace {

using palvo_test::LevelScene;
using GameState = LevelScene::GameState;

class StageScriptLevelsTest : public ::testing::TestWithParam<int> {};

// Each stage script's test level is won by the bot at the joystick: it walks round the
// obstacles to each target in turn, and the win is reported once.
TEST_P(StageScriptLevelsTest, TheBotWinsTheLevel) {
  LevelScene s;
  s.Start(GetParam());
  const int levelBefore = s.gm->CurrentLevel;
  const auto ended = s.PlayWithBot(40);
  ASSERT_TRUE(ended.has_value()) << "the level did not end within 40 s; stage "
                                 << s.Level()->_levelSubcontroller->_currentStage;
  EXPECT_EQ(*ended, GameState::Done);
  EXPECT_TRUE(s.gm->GameOver);
  EXPECT_EQ(s.gm->CurrentLevel, levelBefore + 1) << "a won level moves the player on";
}

INSTANTIATE_TEST_SUITE_P(Scripts, StageScriptLevelsTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& p) { return "Script" + std::to_string(p.param); });

}  // namespace
