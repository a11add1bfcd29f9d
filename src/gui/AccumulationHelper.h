#pragma once
// The win window's bar towards the next accumulation skin. It first shows the saved
// progress, then, asked to, waits a moment and fills at a steady speed to the new
// value; below 100 % it lets the player go on as soon as the fill starts, at 100 % it
// reports the prize half a second after the bar is full.
//
// Percent values are clamped to 0..100 for the bar and its text. A FillSpeed of 0 or
// less (or not a number) fills at once rather than never, so the prize is not lost.
#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Vantor::Casual::SDK {

class AccumulationHelper : public engine::Behaviour {
 public:
  static constexpr float START_DELAY_SECONDS = 0.8f;
  static constexpr float UNLOCK_DELAY_SECONDS = 0.5f;
  /// The fill is over once it is this close to its end (percent).
  static constexpr float FINISH_EPSILON = 0.05f;

  static void Describe(engine::TypeBuilder<AccumulationHelper>& t);

  /// InitializePercent, before the first frame update.
  void Start() override;
  /// The fill, while AccumulationStarted.
  void Update() override;

  /// "{0}%" and the fill amount from GameManager.CurrentAccumulationProgress.
  void InitializePercent();
  /// The fill from `startProgress` to `endProgress` (percent), 0.8 s from now.
  void StartAccumulation(int startProgress, int endProgress, int skinIndex);

  // Editor-set.
  engine::Ref<engine::Text> Percents;
  engine::Ref<engine::UiImage> FillImage;  // filled; its fill amount is the bar
  float FillSpeed = 9;                     // = 9 percent per second

  // Run time.
  float LocalStartProgress = 0;
  float LocalEndProgress = 0;
  bool AccumulationStarted = false;
  bool NeedUnlockSkin = false;
  int LocalSkinIndex = 0;  // kept, not read
  float CurrentProgress = 0;

 private:
  engine::Routine DelayedStart();
  engine::Routine DelayedUnlock();
  void Show(float percent, bool roundText);
  // GameManager.Gui's UnlockAccumulationScreen and AccumulationGoalReached.
  void ReportUnlockScreen();
  void ReportGoalReached();
};

}  // namespace Vantor::Casual::SDK
