// The score and progress display, built in code on the shipped animators: the three
// progress forms, stage points (clamped to the points the lists hold), the bar
// (clamped to 0..100 %), praise windows, the "+N" texts and the one-time enlargement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "gui/ScoreController.h"
#include "gui/ScoreIncreaseEffectController.h"
#include "support/PlayScene.h"

namespace {

using engine::LogLevel;
using palvo_test::PlayScene;
using Vantor::Casual::SDK::CommonGameConfig;
using Vantor::Casual::SDK::ProgressTypeEnum;
using Vantor::Casual::SDK::ScoreController;

constexpr size_t kPoints = 6;  // stage points the lists hold

class ScoreControllerTest : public ::testing::Test {
 protected:
  // Builds by hand the object tree that the controller's fields point to. The fields are filled
  // before the first frame runs, and the cohort's config is kept by pointer so that a test can
  // change the settings the controller reads.
  void SetUp() override {
    config = &s.SettleCohort();
    s.SpawnPlayer();
    canvas = s.rt().CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* go = Ui("Score", canvas);
    score = go->AddComponent<ScoreController>();
    score->Score = Text("ScoreText", go);
    score->AdditionalScore = Text("Summary", go);
    score->BestScore = Text("Best", go);
    score->CurLevel = Text("Cur", go);
    score->CurLevel2 = Text("Cur2", go);
    score->NextLevel = Text("Next", go);
    score->AdditionalCurLevel = Text("SummaryLevel", go);
    score->AdditionalInfo = Text("Info", go);
    score->PraiseText = Text("Praise", go);
    score->Progress = Ui("Bar", go)->AddComponent<engine::Slider>();
    score->ScoreAnimator = Animated(score->Score->gameObject(), "gui_score_size_controller", nullptr);
    score->PraiseAnimator = Animated(*Ui("PraiseGroup", go), "gui_praise_controller", "Label");
    score->AdditionalScoreGroup = Animated(*Ui("SummaryGroup", go), "gui_window_controller", "Panel");
    score->ProgressPoints = Ui("Points", go);
    // Each point is a parent with an "On" and an "Off" child, and index i means the same point in
    // both lists. Points() relies on this pairing.
    for (size_t i = 0; i < kPoints; ++i) {
      engine::GameObject* point = Ui("Point" + std::to_string(i), score->ProgressPoints.Get());
      score->ProgressPointsPassed.push_back(Ui("On", point));
      score->ProgressPointsNotPassed.push_back(Ui("Off", point));
    }
    score->ScoreSecondTransform = &Ui("ScoreSecond", go)->transform();
    roots = Ui("EffectRoot", go);
    score->ScoreEffectRoots = {roots};
    score->ScoreEffect = s.rt().Assets().LoadTemplate("templates/ui/ScoreIncreaseEffect");
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without the effect template.
    ASSERT_TRUE(score->ScoreEffect);
    s.Frames(1);
  }

  engine::GameObject* Ui(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = s.rt().CreateGameObject(name);
    go->transform().SetParent(&parent->transform(), false);
    go->AddComponent<engine::RectTransform>();
    return go;
  }
  engine::Text* Text(const std::string& name, engine::GameObject* parent) {
    return Ui(name, parent)->AddComponent<engine::Text>();
  }
  // A null child name adds no child, as for the score text, whose own object is animated.
  // Otherwise a child with a CanvasGroup is made under the given name before the animator is
  // added.
  engine::Animator* Animated(engine::GameObject& go, const std::string& controller, const char* child) {
    if (child) Ui(child, &go)->AddComponent<engine::CanvasGroup>();
    auto* animator = go.AddComponent<engine::Animator>();
    animator->controller = s.rt().Assets().Load<engine::AnimatorControllerAsset>("anim/" + controller);
    return animator;
  }
  /// Which stage points are shown and which of those are lit, as "L" (lit), "o" (unlit), "-" (hidden).
  std::string Points() const {
    std::string out;
    // Visibility is read from the point's parent and the light from its "On" child, so a hidden
    // point gives "-" whatever its light was. Five shown points with the first one lit read
    // "Loooo-".
    for (size_t i = 0; i < kPoints; ++i) {
      const engine::GameObject* on = score->ProgressPointsPassed[i].Get();
      if (!on->transform().parent()->gameObject().activeSelf()) out += '-';
      else out += on->activeSelf() ? 'L' : 'o';
    }
    return out;
  }
  /// Sets the indicator and starts a level with `points` progress points.
  void Level(ProgressTypeEnum indicator, int points, int level = 7) {
    // The indicator and the level number have to be set first, because the two calls below build
    // the display from them. ResetData comes last and lays out the points for the new level.
    config->GameProgressIndicator = indicator;
    s.hub->CurrentLevel = level;
    score->SetupProgressView();
    score->ResetData(points);
  }
  // Each effect is placed under the single root, so the child count falls back to 0 when the
  // effects have removed themselves.
  int EffectsShown() const { return static_cast<int>(roots->transform().childCount()); }

  PlayScene s;
  CommonGameConfig* config = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* roots = nullptr;
  ScoreController* score = nullptr;
};

TEST_F(ScoreControllerTest, TheIndicatorChoosesWhatIsShown) {
  struct Case {
    ProgressTypeEnum indicator;
    bool bar, points, info;
  } cases[] = {{ProgressTypeEnum::None, false, false, false},
               {ProgressTypeEnum::ProgressBar, true, false, true},
               {ProgressTypeEnum::Semaphore, false, true, true}};
  // The same controller passes through the cases one after the other, so each pass also has to
  // undo what the previous indicator had shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.indicator));
    config->GameProgressIndicator = c.indicator;
    score->SetupProgressView();
    EXPECT_EQ(score->Progress->gameObject().activeSelf(), c.bar);
    EXPECT_EQ(score->CurLevel->gameObject().activeSelf(), c.bar);
    EXPECT_EQ(score->NextLevel->gameObject().activeSelf(), c.bar);
    EXPECT_EQ(score->ProgressPoints->activeSelf(), c.points);
    EXPECT_EQ(score->CurLevel2->gameObject().activeSelf(), c.points);
    EXPECT_EQ(score->AdditionalInfo->gameObject().activeSelf(), c.info);
  }
  // Checked after the last case, so the move made for None also survives the switch to the bar and
  // then to the semaphore.
  EXPECT_EQ(score->Score->transform().parent(), score->ScoreSecondTransform.Get())
      << "with None the score text moved to its second place";
  // False comes first, so the second pass shows that the texts are switched on again and were not
  // merely left on. The indicator is still Semaphore here.
  for (bool hasScore : {false, true}) {
    config->GameHasScore = hasScore;
    score->SetupProgressView();
    EXPECT_EQ(score->Score->gameObject().activeSelf(), hasScore);
    EXPECT_EQ(score->AdditionalScore->gameObject().activeSelf(), hasScore);
    EXPECT_EQ(score->BestScore->gameObject().activeSelf(), hasScore);
  }
}

TEST_F(ScoreControllerTest, TheBarShowsTheLevelsAndClampedProgress) {
  Level(ProgressTypeEnum::ProgressBar, 1);
  EXPECT_EQ(score->CurLevel->text, "7");
  EXPECT_EQ(score->NextLevel->text, "8");
  EXPECT_EQ(score->AdditionalCurLevel->text, "LEVEL 7");
  EXPECT_FLOAT_EQ(score->Progress->value(), 0);
  // Progress is given in percent while the slider runs from 0 to 1, so 40 becomes 0.4. The
  // percentage text below is made from this same value.
  score->UpdateProgress(40);
  EXPECT_FLOAT_EQ(score->Progress->value(), 0.4f);
  score->ShowPercentCompleted();
  EXPECT_EQ(score->AdditionalInfo->text, "40% COMPLETED");
  // Values outside the range stop at its ends: 250 gives a full bar and -30 an empty one. The
  // empty bar comes last, so SetMaxProgress below has to fill it from 0.
  for (auto [given, shown] : {std::pair{250, 1.f}, std::pair{-30, 0.f}}) {
    score->UpdateProgress(given);
    EXPECT_FLOAT_EQ(score->Progress->value(), shown) << given;
  }
  score->ShowLevelPassed();
  EXPECT_EQ(score->AdditionalInfo->text, "COMPLETED");
  score->SetMaxProgress();
  EXPECT_FLOAT_EQ(score->Progress->value(), 1);
}

TEST_F(ScoreControllerTest, StagePointsLightFromTheStartAndStayWithinTheLists) {
  Level(ProgressTypeEnum::Semaphore, 5);
  EXPECT_EQ(score->CurLevel2->text, "LEVEL 7");
  EXPECT_EQ(Points(), "Loooo-");
  // The start point is lit from the beginning, so two passed points light three in all: "Loooo-"
  // becomes "LLLoo-". The sixth point stays hidden because the level has only five.
  s.player->CurrentProgressionPoints = 2;
  score->UpdateProgress(40);
  EXPECT_EQ(Points(), "LLLoo-");

  // The previous level left three points lit and five visible, so this also shows that a new level
  // clears the old row.
  Level(ProgressTypeEnum::Semaphore, 1);
  EXPECT_EQ(Points(), "------") << "one point is only the start";

  // More points than the lists hold: what they hold is shown and lit, nothing beyond.
  Level(ProgressTypeEnum::Semaphore, 9);
  EXPECT_EQ(Points(), "Looooo");
  EXPECT_TRUE(s.Logged(LogLevel::Error, "a level needs 9 stage points but the lists hold 6"));
  // Far more passed points than the lists have entries; lighting stops at the sixth and no index
  // runs past the end.
  s.player->CurrentProgressionPoints = 40;
  score->UpdateProgress(100);
  EXPECT_EQ(Points(), "LLLLLL");
  // A negative count lights nothing, and it does not put out points that are already lit either,
  // so the full row stays as it was.
  s.player->CurrentProgressionPoints = -3;
  score->UpdateProgress(0);  // nothing to light
  EXPECT_EQ(Points(), "LLLLLL");
}

// The default threshold of 10 in one second: 5 + 5 praises at the second gain; the
// third opens a new window. 4 + 4 does not, and the count restarts after the second.
TEST_F(ScoreControllerTest, FastScoringIsPraisedOncePerWindow) {
  Level(ProgressTypeEnum::None, 1);
  engine::Animator* praise = score->PraiseAnimator.Get();
  s.hub->CurrentScore = 0;
  // The hub's total is raised before the call because the score text shows that total, while n
  // feeds the count for the praise window. Three gains of 5 therefore show "15" while ScoreInRow
  // ends at 5.
  auto gain = [&](int n) {
    s.hub->CurrentScore += n;
    score->UpdateScore(n);
  };
  gain(5);
  EXPECT_EQ(praise->CurrentStateName(), "PraiseTextIdle") << "the opening gain never praises";
  // The first gain opened the window with 5 and this one brings it to 10, which reaches the
  // threshold. The praise closes the window and restarts the count, so the next gain begins again
  // at 5.
  gain(5);
  EXPECT_EQ(praise->CurrentStateName(), "PraiseTextShow");
  EXPECT_NE(std::find(score->PraisePhrases.begin(), score->PraisePhrases.end(), score->PraiseText->text),
            score->PraisePhrases.end());
  EXPECT_FALSE(score->PraiseRoutineStarted);
  gain(5);
  EXPECT_TRUE(score->PraiseRoutineStarted) << "a new window";
  EXPECT_EQ(score->ScoreInRow, 5);
  EXPECT_EQ(score->Score->text, "15");
  EXPECT_EQ(score->AdditionalScore->text, "15");

  // Lets the window opened by the third gain run out. Otherwise its 5 would be added to the 4 + 4
  // below and make 13, which is over the threshold.
  s.Seconds(2.0);
  gain(4);
  gain(4);
  EXPECT_EQ(score->ScoreInRow, 8);
  // Slightly longer than the one-second window, so the count of 8 is dropped without having
  // reached 10.
  s.Seconds(1.1);
  EXPECT_EQ(score->ScoreInRow, 0) << "the window ended";
  EXPECT_FALSE(score->PraiseRoutineStarted);

  // No phrases: no praise and nothing indexed.
  score->PraisePhrases.clear();
  // Gives the animator time to be at rest before the gains. Each gain of 20 is above the threshold
  // by itself, so an idle state afterwards means the praise was skipped and not that the count
  // fell short.
  s.Seconds(2.0);
  gain(20);
  gain(20);
  EXPECT_EQ(praise->CurrentStateName(), "PraiseTextIdle");
}

TEST_F(ScoreControllerTest, GainsFloatTheirTextAndGrowTheScoreOnce) {
  Level(ProgressTypeEnum::None, 1);
  engine::Animator* size = score->ScoreAnimator.Get();
  EXPECT_EQ(size->CurrentStateName(), "ScoreIdleLow");
  // The first gain starts the growth from the low state to the high one. Later gains find the text
  // already large and leave the animator where it is.
  score->UpdateScore(3);
  EXPECT_EQ(EffectsShown(), 0) << "the +N texts are off by default";
  EXPECT_EQ(size->CurrentStateName(), "ScoreScaleUp");
  s.Seconds(0.5);
  EXPECT_EQ(size->CurrentStateName(), "ScoreIdleHigh");
  score->UpdateScore(3);
  EXPECT_EQ(size->CurrentStateName(), "ScoreIdleHigh") << "it stays large";

  score->ScoreEffectEnabled = true;
  score->UpdateScore(3);
  ASSERT_EQ(EffectsShown(), 1);
  // The effect is reached through the root's only child. The pointer is good only until the wait
  // below, during which the effect removes itself.
  auto* effect = roots->transform().GetChild(0)->gameObject().GetComponent<
      Vantor::Casual::SDK::ScoreIncreaseEffectController>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->EffectText->text, "+3");
  EXPECT_EQ(effect->EffectAnimator->CurrentStateName(), "ScoreIncreaseFloating");
  s.Seconds(0.5);
  EXPECT_EQ(EffectsShown(), 0) << "gone after its life time";

  // No roots to float under: logged once, the score still counts.
  score->ScoreEffectRoots.clear();
  // The total is set directly and the two gains of 1 are not added to it, so the expected "42"
  // shows that the text is taken from the hub and not summed up by the controller.
  s.hub->CurrentScore = 42;
  score->UpdateScore(1);
  score->UpdateScore(1);
  EXPECT_TRUE(s.Logged(LogLevel::Error, "ScoreEffectRoots is empty"));
  EXPECT_EQ(score->Score->text, "42");
}

// The block's current animator state decides what a request does: hiding acts from ShowWindow but
// not from IdleWindow, and showing acts from IdleWindow and also from HideWindow.
TEST_F(ScoreControllerTest, TheSummaryBlockMovesOnlyFromRest) {
  engine::Animator* group = score->AdditionalScoreGroup.Get();
  score->ShowHideAdditionalInfo(false);
  EXPECT_EQ(group->CurrentStateName(), "IdleWindow") << "hiding at rest does nothing";
  score->ShowHideAdditionalInfo(true);
  EXPECT_EQ(group->CurrentStateName(), "ShowWindow");
  score->ShowHideAdditionalInfo(false);
  EXPECT_EQ(group->CurrentStateName(), "HideWindow");
  score->ShowHideAdditionalInfo(true);
  EXPECT_EQ(group->CurrentStateName(), "ShowWindow") << "from HideWindow it may show again";

  s.hub->BestScore = 0;
  score->ShowBestScore();
  EXPECT_EQ(score->BestScore->text, "BEST: 0");
  // The block is in ShowWindow from the last request above, so the reset has something to hide.
  score->InitializePlayerProgressionData(1);
  EXPECT_EQ(group->CurrentStateName(), "HideWindow") << "a level reset hides it";
}

}  // namespace
