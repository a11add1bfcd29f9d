// The shipped main scene's score display hears the game manager: a score gain shows in
// the HUD's score text, a progress step moves the bar, and the best score line reads
// the saved best.
#include <gtest/gtest.h>

#include "core/CommonGameConfig.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/PlayerPrefs.h"
#include "gui/GuiController.h"
#include "gui/ScoreController.h"
#include "scenario/MainGame.h"

namespace palvo_test {
namespace {

TEST(ScoreScenarioTest, ScoreAndProgressOfTheGameManagerShowInTheHud) {
  MainGame game;
  game.OpenRun();
  engine::PlayerPrefs::SetInt("bscore", 12);
  auto* config = game.rt().Assets().Load<Vantor::Casual::SDK::CommonGameConfig>("config/common_control");
  ASSERT_NE(config, nullptr);
  config->GameProgressIndicator = Vantor::Casual::SDK::ProgressTypeEnum::ProgressBar;
  ASSERT_TRUE(game.Launch());
  auto* gm = game.gm();
  ASSERT_TRUE(gm->Gui);
  Vantor::Casual::SDK::ScoreController* score = gm->Gui->_ScoreController.Get();
  ASSERT_NE(score, nullptr);
  ASSERT_TRUE(score->Score && score->BestScore && score->Progress && score->CurLevel && score->NextLevel);
  EXPECT_EQ(score->BestScore->text, "BEST: 12");
  EXPECT_EQ(score->CurLevel->text, "1");
  EXPECT_EQ(score->NextLevel->text, "2");

  ASSERT_TRUE(game.TapStart());
  gm->IncreaseScore(7);
  EXPECT_EQ(score->Score->text, "7");
  gm->UpdateLevelProgress(50);
  EXPECT_FLOAT_EQ(score->Progress->value(), 0.5f);
  EXPECT_EQ(gm->GetLevelProgress(), 50);
}

}  // namespace
}  // namespace palvo_test
