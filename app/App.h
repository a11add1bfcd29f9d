#pragma once
// The program around the game: builds a run from the command line and drives
// its frames in a window, headless, or under the automation protocol.
#include <cstdint>
#include <string>

namespace palvo {

struct AppOptions {
  bool headless = false;
  std::string assetsDir;  // default: the build's source assets
  std::string dataDir;    // default: the user's data directory
  uint64_t seed = 0;
  double dt = 1.0 / 60.0;
  int frames = -1;  // -1: until quit
  std::string language;
  bool editor = false;
  bool validateAssets = false;
  std::string scene;
  std::string screenshot;
  bool drive = false;
  int autoplay = 0;
  /// Ads for QA and desktop play: "" installs none (no offer can play); otherwise the
  /// simulated provider for every ad SDK with this outcome of rewarded ads: "watched",
  /// "canceled", "failed" or "unavailable" (no ad ready), each after `adsSeconds`.
  std::string ads;
  double adsSeconds = 2;
  /// A cohort to store as the player's choice before the game starts (as a remote
  /// configuration would); "" keeps the stored one.
  std::string cohort;
  /// Headless screen size in pixels (the window's is its own); 540 x 960 by default.
  int width = 540;
  int height = 960;
  std::string record;  // --record FILE: write the run down for --replay
  std::string replay;  // --replay FILE: play a recording headless, checking its hashes
  int hashEvery = 60;  // frames between the state hashes of a recording
};

int RunApp(const AppOptions& options);

}  // namespace palvo
