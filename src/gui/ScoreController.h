#pragma once
// The HUD block with the running score, the best score, the level and its progress
// (a bar between two level numbers, or a row of stage points), and the summary lines
// of the level-end screens. While the player scores it floats "+N" texts, praises
// fast scoring and enlarges the score text once per load of the scene.
//
// Values read from the game manager: CurrentScore, BestScore, CurrentLevel, the
// player's CurrentProgressionPoints and the active configuration's
// GameProgressIndicator and GameHasScore. Every reference is editor-set and may be
// empty; an empty one skips only its own step.
#include <string>
#include <vector>

#include "core/ConfigEnums.h"
#include "engine/anim/Animator.h"
#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Vantor::Casual::SDK {

class ScoreController : public engine::Behaviour {
 public:
  static constexpr const char* BEST_SCORE_FORMAT = "BEST: {0}";
  static constexpr const char* LEVEL_PASSED_FORMAT = "COMPLETED";
  static constexpr const char* LEVEL_PERCENT_FORMAT = "{0}% COMPLETED";
  static constexpr const char* LEVEL_FORMAT = "LEVEL {0}";
  static constexpr const char* SCORE_INCREASE_FORMAT = "+{0}";
  // Animator states.
  static constexpr const char* PRAISE_IDLE_STATE = "PraiseTextIdle";
  static constexpr const char* PRAISE_SHOW_STATE = "PraiseTextShow";
  static constexpr const char* SCORE_IDLE_LOW_STATE = "ScoreIdleLow";
  static constexpr const char* SCORE_SCALE_UP_STATE = "ScoreScaleUp";
  static constexpr const char* SCORE_IDLE_HIGH_STATE = "ScoreIdleHigh";
  /// Seconds of one praise window.
  static constexpr float PRAISE_WINDOW_SECONDS = 1.f;

  static void Describe(engine::TypeBuilder<ScoreController>& t);

  /// Chooses the progress form by GameProgressIndicator and shows the score texts
  /// exactly when GameHasScore. With None the score text moves to ScoreSecondTransform.
  void SetupProgressView();
  /// A new or restarted level with `maxProgressValue` progress points: texts, progress
  /// and praise window reset, summary block hidden.
  void ResetData(int maxProgressValue);
  void InitializePlayerProgressionData(int maxProgressValue);
  /// Level captions and progress reset. Stage points are shown only for 2 points or
  /// more, and only as many as both stage-point lists hold.
  void ResetProgress(int maxProgressValue);
  /// The score after a gain of `income`: "+N" text, praise, the one-time enlargement.
  void UpdateScore(int income);
  /// `progress` in percent, clamped to 0..100, for the bar; the stage points light by
  /// the player's CurrentProgressionPoints, clamped to the points the lists hold.
  void UpdateProgress(int progress);
  void ShowBestScore();
  void ShowLevelPassed();
  /// "{0}% COMPLETED" with the bar's value; unchanged with the None indicator.
  void ShowPercentCompleted();
  /// Shows only from rest (HideWindow or IdleWindow), hides only from ShowWindow: a
  /// summary block that is still moving is left alone.
  void ShowHideAdditionalInfo(bool show);
  void SetMaxProgress();
  /// A random phrase of PraisePhrases, only while no phrase is showing. No phrases, no praise.
  /// Phrase i is shown in the player's language under PraisePhraseKeys[i] when the
  /// table has that key.
  void PraisePlayer();

  // ---- Editor-set ------------------------------------------------------------------
  bool PraiseEffectEnabled = true;  // = true
  int ScoreInSecForPraise = 10;     // = 10 score within one praise window
  std::vector<std::string> PraisePhrases{"AMAZING!", "PERFECT!", "GREAT!"};
  /// The phrases' localization keys, in the same order (a missing one: the phrase as written).
  std::vector<std::string> PraisePhraseKeys{"praise_amazing", "praise_perfect", "praise_great"};
  bool ScoreEffectEnabled = false;  // = false
  /// Parents of the "+N" texts; one is drawn at random each time. Empty: no "+N" texts.
  std::vector<engine::Ref<engine::GameObject>> ScoreEffectRoots;
  /// The "+N" template; carries a ScoreIncreaseEffectController.
  engine::Ref<engine::GameObject> ScoreEffect;
  engine::Ref<engine::Animator> AdditionalScoreGroup;  // the level-end summary block (window states)
  engine::Ref<engine::Animator> PraiseAnimator;
  engine::Ref<engine::Animator> ScoreAnimator;
  engine::Ref<engine::Text> PraiseText;
  engine::Ref<engine::Text> Score;
  engine::Ref<engine::Text> AdditionalScore;
  engine::Ref<engine::Text> BestScore;
  engine::Ref<engine::Slider> Progress;  // 0..1
  engine::Ref<engine::GameObject> ProgressPoints;
  /// The lit mark of each stage point; each mark's parent is the point itself.
  std::vector<engine::Ref<engine::GameObject>> ProgressPointsPassed;
  std::vector<engine::Ref<engine::GameObject>> ProgressPointsNotPassed;
  engine::Ref<engine::Text> CurLevel;
  engine::Ref<engine::Text> CurLevel2;
  engine::Ref<engine::Text> NextLevel;
  engine::Ref<engine::Text> AdditionalCurLevel;
  engine::Ref<engine::Text> AdditionalInfo;
  engine::Ref<engine::Transform> ScoreSecondTransform;

  // ---- Run time ---------------------------------------------------------------------
  int StartScore = 0;  // the score when the level began
  int ScoreInRow = 0;  // gathered in the running praise window
  bool PraiseRoutineStarted = false;

 private:
  engine::Routine PraiseWindow();
  void SpawnScoreEffect(int income);
  void ShowScore();
  ProgressTypeEnum Indicator() const;
  /// Entries 0..n-1 that both stage-point lists hold.
  size_t StagePointCount() const;
  bool _reportedNoRoots = false;
  bool _reportedShortLists = false;
};

}  // namespace Vantor::Casual::SDK
