/*
 * Drives the score display from the values the GameManager holds. A level starts with ResetData or
 * InitializePlayerProgressionData; after that UpdateScore handles each gain and UpdateProgress
 * moves the bar or lights stage points. ScoreInRow and PraiseRoutineStarted are shared by
 * UpdateScore, ResetData and the PraiseWindow routine, and have to be reset together with that
 * routine. The controller does not change the score itself, so the manager must already hold the
 * new total when UpdateScore is called.
 */
#include "gui/ScoreController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/RectTransform.h"
#include "gui/ScoreIncreaseEffectController.h"
#include "level/PlayerController.h"
#include "services/LocalizationController.h"
#include "services/LocalizationKeys.h"

namespace Vantor::Casual::SDK {

namespace {

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.Get()) t->text = std::move(value);
}

// Texts with words go through the canvas's LocalizationController, in the player's
// language and again after a switch of language; `english` is what shows without a table.
void SetLocalized(const engine::Ref<engine::Text>& text, std::string_view key, std::string_view english,
                  std::vector<std::string> args = {}) {
  LocalizationController::SetText(text.Get(), key, std::move(args), english);
}

// Calls SetActive only on a real change, so the update methods may repeat the same request at
// every gain. A null object is ignored.
void SetScoreObjectActive(engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

void SetScoreObjectActive(const engine::Ref<engine::GameObject>& go, bool active) { SetScoreObjectActive(go.Get(), active); }

// Switches the whole game object that carries the component, not just the component.
template <class C>
void SetActiveOf(const engine::Ref<C>& component, bool active) {
  if (C* c = component.Get()) SetScoreObjectActive(&c->gameObject(), active);
}

// The animator must not be null; the callers test it first.
bool InState(const engine::Animator* animator, const char* state) {
  return animator->CurrentStateName() == state;
}

}  // namespace

// The run-time values StartScore, ScoreInRow and PraiseRoutineStarted are registered along with
// the editor-set fields; the two private report flags are not.
void ScoreController::Describe(engine::TypeBuilder<ScoreController>& t) {
  using S = ScoreController;
  t.Base<engine::Behaviour>();
  t.Field("PraiseEffectEnabled", &S::PraiseEffectEnabled);
  t.Field("ScoreInSecForPraise", &S::ScoreInSecForPraise);
  t.Field("PraisePhrases", &S::PraisePhrases);
  t.Field("PraisePhraseKeys", &S::PraisePhraseKeys);
  t.Field("ScoreEffectEnabled", &S::ScoreEffectEnabled);
  t.Field("ScoreEffectRoots", &S::ScoreEffectRoots);
  t.Field("ScoreEffect", &S::ScoreEffect);
  t.Field("AdditionalScoreGroup", &S::AdditionalScoreGroup);
  t.Field("PraiseAnimator", &S::PraiseAnimator);
  t.Field("ScoreAnimator", &S::ScoreAnimator);
  t.Field("PraiseText", &S::PraiseText);
  t.Field("Score", &S::Score);
  t.Field("AdditionalScore", &S::AdditionalScore);
  t.Field("BestScore", &S::BestScore);
  t.Field("Progress", &S::Progress);
  t.Field("ProgressPoints", &S::ProgressPoints);
  t.Field("ProgressPointsPassed", &S::ProgressPointsPassed);
  t.Field("ProgressPointsNotPassed", &S::ProgressPointsNotPassed);
  t.Field("CurLevel", &S::CurLevel);
  t.Field("CurLevel2", &S::CurLevel2);
  t.Field("NextLevel", &S::NextLevel);
  t.Field("AdditionalCurLevel", &S::AdditionalCurLevel);
  t.Field("AdditionalInfo", &S::AdditionalInfo);
  t.Field("ScoreSecondTransform", &S::ScoreSecondTransform);
  t.Field("StartScore", &S::StartScore);
  t.Field("ScoreInRow", &S::ScoreInRow);
  t.Field("PraiseRoutineStarted", &S::PraiseRoutineStarted);
  t.Method("SetupProgressView", &S::SetupProgressView);
  t.Method("ResetData", &S::ResetData);
  t.Method("InitializePlayerProgressionData", &S::InitializePlayerProgressionData);
  t.Method("ResetProgress", &S::ResetProgress);
  t.Method("UpdateScore", &S::UpdateScore);
  t.Method("UpdateProgress", &S::UpdateProgress);
  t.Method("ShowBestScore", &S::ShowBestScore);
  t.Method("ShowLevelPassed", &S::ShowLevelPassed);
  t.Method("ShowPercentCompleted", &S::ShowPercentCompleted);
  t.Method("ShowHideAdditionalInfo", &S::ShowHideAdditionalInfo);
  t.Method("SetMaxProgress", &S::SetMaxProgress);
  t.Method("PraisePlayer", &S::PraisePlayer);
}

// Without a GameManager the answer is None, so ResetProgress and UpdateProgress then touch neither
// bar nor stage points.
ProgressTypeEnum ScoreController::Indicator() const {
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->ActiveConfig().GameProgressIndicator : ProgressTypeEnum::None;
}

// The smaller size keeps one index valid in both lists: 5 lit marks and 4 unlit ones give 4 usable
// points.
size_t ScoreController::StagePointCount() const {
  return std::min(ProgressPointsPassed.size(), ProgressPointsNotPassed.size());
}

// ---- Progress view ------------------------------------------------------------------

void ScoreController::SetupProgressView() {
  const ProgressTypeEnum indicator = Indicator();
  // With another indicator value the progress objects keep the active state they already have.
  const bool known = indicator == ProgressTypeEnum::None || indicator == ProgressTypeEnum::ProgressBar ||
                     indicator == ProgressTypeEnum::Semaphore;
  if (known) {
    const bool bar = indicator == ProgressTypeEnum::ProgressBar;
    const bool points = indicator == ProgressTypeEnum::Semaphore;
    SetActiveOf(Progress, bar);
    SetScoreObjectActive(ProgressPoints, points);
    SetActiveOf(NextLevel, bar);
    SetActiveOf(CurLevel, bar);
    SetActiveOf(CurLevel2, points);
    SetActiveOf(AdditionalInfo, bar || points);
  }
  if (indicator == ProgressTypeEnum::None)
    if (engine::Text* score = Score.Get())
      if (engine::Transform* to = ScoreSecondTransform.Get()) {
        // UI places by rects, not by transform positions: the text is centred on the
        // second place, keeping its size.
        score->transform().SetParent(to, false);
        if (auto* rect = score->gameObject().GetComponent<engine::RectTransform>()) {
          // The size is taken before the anchors change and written back as sizeDelta once both
          // anchors meet in one point.
          const glm::vec2 size = rect->Size();
          rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
          rect->anchoredPosition = {0.f, 0.f};
          rect->sizeDelta = size;
        }
      }

  const GameManager* gm = GameManager::Instance();
  // Without a GameManager the score texts are shown.
  const bool hasScore = gm ? gm->ActiveConfig().GameHasScore : true;
  SetActiveOf(Score, hasScore);
  SetActiveOf(AdditionalScore, hasScore);
  SetActiveOf(BestScore, hasScore);
}

// ---- Level reset ---------------------------------------------------------------------

void ScoreController::ShowScore() {
  const GameManager* gm = GameManager::Instance();
  SetText(Score, std::to_string(gm ? gm->CurrentScore : 0));
  // The second text copies the first, so with an empty Score reference AdditionalScore keeps its
  // old text.
  if (engine::Text* score = Score.Get()) SetText(AdditionalScore, score->text);
}

void ScoreController::ResetData(int maxProgressValue) {
  ShowScore();
  ResetProgress(maxProgressValue);
  ShowHideAdditionalInfo(false);
  const GameManager* gm = GameManager::Instance();
  StartScore = gm ? gm->CurrentScore : 0;
  ScoreInRow = 0;
  // Stopping the routine means PraiseWindow never gets to clear its flag, so the flag is cleared
  // by hand below. If it stayed true, the next gain would count as part of a window that no
  // routine will ever close.
  StopAllRoutines();
  PraiseRoutineStarted = false;
}

// ResetData leaves the best score text alone, so it is refreshed here.
void ScoreController::InitializePlayerProgressionData(int maxProgressValue) {
  ResetData(maxProgressValue);
  ShowBestScore();
}

void ScoreController::ResetProgress(int maxProgressValue) {
  const GameManager* gm = GameManager::Instance();
  const int level = gm ? gm->CurrentLevel : 1;
  SetLocalized(AdditionalCurLevel, LocalizationKeys::LEVEL, LEVEL_FORMAT, {std::to_string(level)});
  switch (Indicator()) {
    case ProgressTypeEnum::ProgressBar:
      SetText(CurLevel, std::to_string(level));
      // Level 7 shows "7" and "8". At the largest int the same number is shown twice, because
      // adding 1 would overflow.
      SetText(NextLevel, std::to_string(level == INT32_MAX ? level : level + 1));
      if (engine::Slider* bar = Progress.Get()) bar->SetValue(0);
      break;
    case ProgressTypeEnum::Semaphore: {
      SetLocalized(CurLevel2, LocalizationKeys::LEVEL, LEVEL_FORMAT, {std::to_string(level)});
      // Each point is hidden first, through the parent of its lit mark, so that a level with fewer
      // points than the one before leaves no surplus points on screen. This also comes before the
      // early exit below, which therefore leaves the row empty.
      for (auto& passed : ProgressPointsPassed)
        if (engine::GameObject* mark = passed.Get())
          if (engine::Transform* point = mark->transform().parent()) SetScoreObjectActive(&point->gameObject(), false);
      if (maxProgressValue < 2) break;  // one point is only the start: nothing to show
      const size_t count = StagePointCount();
      size_t shown = static_cast<size_t>(maxProgressValue);
      // With 4 usable points and a level asking for 6, shown becomes 4. The flag limits the error
      // to one report per controller, as this runs at each level reset.
      if (shown > count) {
        // The row holds fewer points than the level needs; show what it has.
        if (!_reportedShortLists) {
          _reportedShortLists = true;
          engine::Log::Error(fmt::format("ScoreController on {}: a level needs {} stage points but the lists hold {}",
                                         transform().HierarchyPath(), maxProgressValue, count));
        }
        shown = count;
      }
      // Point 0 is the start of the level and is lit from the beginning; the lit marks of the
      // later points are turned off, which clears what an earlier run had lit.
      for (size_t i = 0; i < shown; ++i) {
        engine::GameObject* mark = ProgressPointsPassed[i].Get();
        SetScoreObjectActive(mark, i == 0);
        SetScoreObjectActive(ProgressPointsNotPassed[i], true);
        if (mark)
          if (engine::Transform* point = mark->transform().parent()) SetScoreObjectActive(&point->gameObject(), true);
      }
      break;
    }
    default:
      break;
  }
}

// ---- Updates --------------------------------------------------------------------------

void ScoreController::UpdateProgress(int progress) {
  switch (Indicator()) {
    case ProgressTypeEnum::ProgressBar:
      // The slider runs from 0 to 1: 45 becomes 0.45, and 130 is cut to 100 and fills the bar.
      if (engine::Slider* bar = Progress.Get()) bar->SetValue(static_cast<float>(std::clamp(progress, 0, 100)) / 100.f);
      break;
    case ProgressTypeEnum::Semaphore: {
      const GameManager* gm = GameManager::Instance();
      const PlayerController* player = gm ? gm->CurrentPlayerController.Get() : nullptr;
      // The stage points ignore the `progress` argument. The player's count serves as the index of
      // the last point to light; without a player it is 0, which lights the first point.
      const int p = player ? player->CurrentProgressionPoints : 0;
      const size_t count = StagePointCount();
      if (p < 0 || count == 0) break;
      // With 4 points, a count of 2 lights points 0 to 2, and a count of 6 is held at index 3.
      const size_t last = std::min(static_cast<size_t>(p), count - 1);
      // Starts from 0 each time, so points that were jumped over are lit too. Nothing is unlit
      // here; a lower count leaves the later points lit until ResetProgress.
      for (size_t i = 0; i <= last; ++i) {
        SetScoreObjectActive(ProgressPointsPassed[i], true);
        SetScoreObjectActive(ProgressPointsNotPassed[i], false);
      }
      break;
    }
    default:
      break;
  }
}

void ScoreController::UpdateScore(int income) {
  // Added before the praise check so that the present gain counts towards the threshold. While
  // praise is off and no window is running, only ResetData clears the sum.
  ScoreInRow += income;
  if (ScoreEffectEnabled) SpawnScoreEffect(income);

  // The second condition lets a window that is already open run to its end after
  // PraiseEffectEnabled has been switched off.
  if (PraiseEffectEnabled || PraiseRoutineStarted) {
    // The first gain opens the window and the later ones are tested against the threshold. With a
    // threshold of 10, gains of 4, 4 and 3 within a second open the window, reach 8, then reach 11
    // and bring praise.
    if (!PraiseRoutineStarted) {
      PraiseRoutineStarted = true;
      StartRoutine(PraiseWindow());
    } else if (ScoreInRow >= ScoreInSecForPraise) {
      PraisePlayer();
      // Ends the waiting PraiseWindow. If it went on, it would wake up inside the next window,
      // zero that window's sum and clear its flag too early. The window closes even when
      // PraisePlayer showed nothing.
      StopAllRoutines();
      PraiseRoutineStarted = false;
      ScoreInRow = 0;
    }
  }

  ShowScore();

  if (engine::Animator* animator = ScoreAnimator.Get()) {
    // From the low idle state the enlargement plays. While it plays, or once the high idle state
    // is reached, further gains change nothing; from a different state the text goes straight to
    // high idle without the enlargement.
    if (InState(animator, SCORE_IDLE_LOW_STATE))
      animator->Play(SCORE_SCALE_UP_STATE);
    else if (!InState(animator, SCORE_SCALE_UP_STATE) && !InState(animator, SCORE_IDLE_HIGH_STATE))
      animator->Play(SCORE_IDLE_HIGH_STATE);
  }
}

// Runs out only if the threshold was not met in time. The sum is then dropped rather than carried
// over, and the next gain opens a new window.
engine::Routine ScoreController::PraiseWindow() {
  co_await engine::WaitForSeconds(PRAISE_WINDOW_SECONDS);
  ScoreInRow = 0;
  PraiseRoutineStarted = false;
}

void ScoreController::PraisePlayer() {
  engine::Animator* animator = PraiseAnimator.Get();
  // A phrase still on screen is not cut short; the new praise is dropped, not queued.
  if (!animator || !InState(animator, PRAISE_IDLE_STATE)) return;
  if (PraisePhrases.empty()) return;  // nothing to say
  const int n = static_cast<int>(PraisePhrases.size());
  // The result indexes PraisePhrases unchecked, so it has to stay below n: 0, 1 or 2 for the three
  // default phrases.
  const size_t i = static_cast<size_t>(engine::Random::Current().Range(0, n));
  SetLocalized(PraiseText, i < PraisePhraseKeys.size() ? PraisePhraseKeys[i] : std::string(), PraisePhrases[i]);
  animator->Play(PRAISE_SHOW_STATE);
}

void ScoreController::SpawnScoreEffect(int income) {
  engine::GameObject* templ = ScoreEffect.Get();
  if (!templ) return;
  if (ScoreEffectRoots.empty()) {
    // This can be reached at each gain, so the flag keeps the log to a single error per
    // controller.
    if (!_reportedNoRoots) {
      _reportedNoRoots = true;
      engine::Log::Error("ScoreController on " + transform().HierarchyPath() +
                         ": ScoreEffectRoots is empty; no \"+N\" texts are shown");
    }
    return;
  }
  const int n = static_cast<int>(ScoreEffectRoots.size());
  engine::GameObject* root = ScoreEffectRoots[static_cast<size_t>(engine::Random::Current().Range(0, n))].Get();
  // An empty entry in the list costs this one gain its text; the next draw may pick another root.
  if (!root) return;
  engine::GameObject* copy = engine::Instantiate(*templ, &root->transform());
  // StartEffect also schedules the removal of the copy, so nothing here has to keep track of it.
  if (auto* effect = copy->GetComponent<ScoreIncreaseEffectController>())
    effect->StartEffect(fmt::format("+{}", income));
  else
    engine::Destroy(copy);  // a template without its controller would stay for ever
}

// ---- Summary block ---------------------------------------------------------------------

void ScoreController::ShowHideAdditionalInfo(bool show) {
  engine::Animator* group = AdditionalScoreGroup.Get();
  if (!group) return;
  // A block already in ShowWindow ignores a second request to show, so its animation does not
  // start again.
  if (show) {
    if (InState(group, "HideWindow") || InState(group, "IdleWindow")) group->Play("ShowWindow");
  } else if (InState(group, "ShowWindow")) {
    group->Play("HideWindow");
  }
}

void ScoreController::ShowBestScore() {
  const GameManager* gm = GameManager::Instance();
  // Shows 0 when there is no GameManager.
  SetLocalized(BestScore, LocalizationKeys::BEST_SCORE_FORMAT, BEST_SCORE_FORMAT,
               {std::to_string(gm ? gm->BestScore : 0)});
}

// Writes to the same text as ShowPercentCompleted, so the later of the two calls is what the
// player sees.
void ScoreController::ShowLevelPassed() {
  SetLocalized(AdditionalInfo, LocalizationKeys::LEVEL_PASSED_FORMAT, LEVEL_PASSED_FORMAT);
}

void ScoreController::ShowPercentCompleted() {
  if (Indicator() == ProgressTypeEnum::None) return;
  const engine::Slider* bar = Progress.Get();
  // A bar at 0.456 gives 46 after rounding; a missing bar counts as 0.
  const float value = bar ? std::clamp(bar->value(), 0.f, 1.f) : 0.f;
  SetLocalized(AdditionalInfo, LocalizationKeys::LEVEL_PERCENT_FORMAT, LEVEL_PERCENT_FORMAT,
               {std::to_string(std::lround(value * 100.f))});
}

// Fills the bar, whose range ends at 1. A ShowPercentCompleted call after this one reads 100
// percent while the indicator is not None.
void ScoreController::SetMaxProgress() {
  if (engine::Slider* bar = Progress.Get()) bar->SetValue(1);
}

}  // namespace Vantor::Casual::SDK
