#pragma once
// Frame time of one runtime. The clock is injected: the runtime's Tick gets the
// real elapsed time (window) or a fixed simulated step (headless, tests).
#include <cstdint>

namespace engine {

class Time {
 public:
  // Static access for game code: the current runtime's clock.
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int frameCount();
  static float realtimeSinceStartup();

  // Values, kept in double so long runs keep their precision.
  double time_ = 0;
  double unscaledTime_ = 0;
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double fixedDeltaTime_ = 0.02;
  double fixedTime_ = 0;
  double timeScale_ = 1;
  double realtime_ = 0;
  /// A hitch longer than this is clamped, so physics never runs a burst of steps.
  double maximumDeltaTime_ = 1.0 / 3.0;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
