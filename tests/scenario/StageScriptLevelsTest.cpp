#include <gtest/gtest.h>

#include "engine/loop/Time.h"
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
  const int levelBefore = s.hub->CurrentLevel;
  const auto ended = s.PlayWithBot(40);
  ASSERT_TRUE(ended.has_value()) << "the level did not end within 40 s; stage "
                                 << s.level->_levelSubcontroller->_currentStage;
  EXPECT_EQ(*ended, GameState::Done);
  EXPECT_TRUE(s.hub->GameOver);
  EXPECT_EQ(s.hub->CurrentLevel, levelBefore + 1) << "a won level moves the player on";
}

INSTANTIATE_TEST_SUITE_P(Scripts, StageScriptLevelsTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& p) { return "Script" + std::to_string(p.param); });

}  // namespace

namespace {

// The boulder level left alone after one touch: the group marches on the town, attacks,
// the townsfolk die and the level fails; the player stays on the same level.
TEST(EnemyLevelTest, LeftAloneTheGroupReachesTheTownAndTheLevelFails) {
  LevelScene s;
  s.Start(5);
  const int levelBefore = s.hub->CurrentLevel;
  engine::Input& input = s.rt().GetInput();
  input.PointerDown(1, {270, 700});
  s.Frames(1);
  input.PointerUp(1, {270, 700});
  for (int i = 0; i < 60 * 20 && !s.Ended(); ++i) s.Frames(1);
  ASSERT_TRUE(s.Ended().has_value()) << "the group never reached the town";
  EXPECT_EQ(*s.Ended(), GameState::Fail);
  EXPECT_GT(engine::Time::time(), 8.f) << "it marched all the way";
  for (auto& c : s.level->GetDefaultCharacters())
    EXPECT_EQ(c->_characterAnimator->CurrentStateName(), "Death1") << c->gameObject().name();
  EXPECT_EQ(s.hub->CurrentLevel, levelBefore);
  EXPECT_EQ(s.level->_levelSubcontroller->_currentStage, 0);
}

}  // namespace
