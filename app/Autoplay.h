#pragma once
// `palvo --headless --autoplay N`: plays N levels in a row from the saved state with
// the level bot at the joystick, as a player would: taps the start area, steers to
// each target, and on the level's end waits for the level-end window and taps its
// plain button (Continue after a win, Retry after a loss; after the skip-or-revive
// countdown when the window offers one) inside its rectangle, through the event system,
// so the whole loop of the screens is what moves on. The reward windows between levels
// (daily rewards, ads chests, prize machine) are gone through the same way, without ads. One line per level, then a summary:
//   level=12 name=Level_02 script=LevelSubcontroller_3 result=win seconds=14.2 coins=36
//   autoplay: levels=10 wins=10 losses=0 seconds=131.5 coins=412 level=22
// Progress goes through GameManager's own operations, so it is saved as it happens
// and a killed run resumes where the store says.
#include <cstdio>

#include "app/Session.h"
#include "engine/object/Object.h"

namespace palvo {

class Autoplay {
 public:
  struct Settings {
    int levels = 1;
    double levelTimeout = 120;  // seconds of game time before a level counts as lost
    double startTimeout = 30;   // seconds of game time to reach a level that waits for its tap
    double endScreenPause = 0.5;     // seconds the plain button shows before the tap
    double endScreenTimeout = 15;    // seconds of game time for the level-end window's button
  };

  Autoplay(Session& session, Settings settings, std::FILE* out = stdout)
      : session_(session), settings_(settings), out_(out) {}

  /// 0 when every level was played to an end (won or lost), 1 when the game never
  /// offered a level or one could not be started.
  int Run();

 private:
  /// Waits for the level-end window's plain button and taps it; false when none came.
  bool TapPlainButton();
  /// Taps the way on through a reward window that is up, once its button has settled
  /// under the finger; false when there is nothing to tap this frame (one frame passes).
  bool StepRewardsWindows();

  Session& session_;
  engine::ObjectId rewardsButton_{};  // the reward window's button under the finger, and for how many frames
  int rewardsSettled_ = 0;
  Settings settings_;
  std::FILE* out_;
};

}  // namespace palvo
