#pragma once
// The daily rewards window: the cycle's day cells with the next claim highlighted, and
// either the claim buttons (a plain claim, and for coin days a claim multiplied for a
// rewarded ad) or, while the next reward is not due, the countdown "NEW IN {0}".
// Its buttons play the tap sound.
// The rewards, the day counter and the claim itself are the game manager's; the GUI
// controller opens and closes the window (ShowHideDailies).
//
// Two things differ from a plain reading of the countdown:
// - the countdown shows the whole remaining time, hours not wrapped at a day
//   ("NEW IN 26:00:05"), and never a negative time;
// - a last claim later than now (the device clock was set back) makes the reward due
//   (GameManager::IsDailyRewardAvailable), so the window offers the claim instead of a
//   countdown of days.
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "gui/DailyDayController.h"
#include "gui/DailyRewardEntity.h"

namespace Vantor::Casual::SDK {

class DailyWindowController : public engine::Behaviour {
 public:
  static constexpr const char* COUNTDOWN_FORMAT = "NEW IN {0}";

  static void Describe(engine::TypeBuilder<DailyWindowController>& t);

  /// "H:mm:ss" of the remaining seconds, the hours counted in full (a day and two hours
  /// is 26:00:00); fractions of a second are dropped. Negative or NaN time reads 0:00:00.
  static std::string FormatTimeLeft(double seconds);

  /// Cells, buttons and countdown from LocalRewards and the game manager's progress.
  void ReinitilizeWindow();
  void InitializeDailies(const std::vector<DailyRewardEntity>& rewards);
  /// The claim buttons: false for the plain claim, true for the claim multiplied after
  /// a watched rewarded ad (nothing is granted when the ad is not watched).
  void GetReward(bool multiplied);
  void StartStopTimer(bool start) { TimerStarted = start; }
  /// The close button: the GUI controller hides the window (ShowHideDailies(false)).
  void CloseWindow_GUIAction();

  /// The countdown while TimerStarted.
  void Update() override;

  // Editor-set.
  std::vector<engine::Ref<DailyDayController>> Days;  // in day order
  engine::Ref<engine::GameObject> ButtonsGroup;       // claim and claim-multiplied
  engine::Ref<engine::GameObject> OneButtonGroup;     // the single claim of a skin day
  engine::Ref<engine::GameObject> CounterGroup;
  engine::Ref<engine::Text> Counter;

  // Run time.
  std::vector<DailyRewardEntity> LocalRewards;
  bool TimerStarted = false;
  float TimeLeft = 0;  // seconds until the next reward is due

 private:
  void ShowTimeLeft();
  void OnMultipliedClaimWatched();
  bool _reportedFewCells = false;
};

}  // namespace Vantor::Casual::SDK
