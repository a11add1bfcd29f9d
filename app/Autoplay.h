#pragma once
// `palvo --headless --autoplay N`: plays N levels in a row from the saved state with
// the level bot at the joystick, as a player would: taps the start area, steers to
// each target, and on the level's end does what the level-end screens do when the
// player takes the plain continue (a win: the Next state, the level's coins and keys
// banked, the next level built) or the plain restart (a loss: the Restart state and
// the same level rebuilt). One line per level, then a summary:
//   level=12 name=Level_02 script=LevelSubcontroller_3 result=win seconds=14.2 coins=36
//   autoplay: levels=10 wins=10 losses=0 seconds=131.5 coins=412 level=22
// Progress goes through GameManager's own operations, so it is saved as it happens
// and a killed run resumes where the store says.
#include <cstdio>

#include "app/Session.h"

namespace palvo {

class Autoplay {
 public:
  struct Settings {
    int levels = 1;
    double levelTimeout = 120;  // seconds of game time before a level counts as lost
    double startTimeout = 30;   // seconds of game time to reach a level that waits for its tap
    double endScreenPause = 1;  // seconds the level-end screen shows before continuing
  };

  Autoplay(Session& session, Settings settings, std::FILE* out = stdout)
      : session_(session), settings_(settings), out_(out) {}

  /// 0 when every level was played to an end (won or lost), 1 when the game never
  /// offered a level or one could not be started.
  int Run();

 private:
  Session& session_;
  Settings settings_;
  std::FILE* out_;
};

}  // namespace palvo
