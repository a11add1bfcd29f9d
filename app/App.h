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
  std::string record;  // --record FILE: write the run down for --replay
  std::string replay;  // --replay FILE: play a recording headless, checking its hashes
  int hashEvery = 60;  // frames between the state hashes of a recording
};

int RunApp(const AppOptions& options);

}  // namespace palvo
