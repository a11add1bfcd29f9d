/*
 * Gives static access to the current runtime's clocks, narrowing the results to float or int.
 */
#include "engine/loop/Time.h"

#include "engine/object/Runtime.h"

namespace engine {

namespace {
Time& T() { return Runtime::Current().GetTime(); }
}  // namespace

// Inside a fixed step, this and deltaTime switch to the fixed clock, so the same movement code
// works in both kinds of update.
float Time::time() { return static_cast<float>(T().inFixedStep_ ? T().fixedTime_ : T().time_); }
float Time::deltaTime() { return static_cast<float>(T().inFixedStep_ ? T().fixedDeltaTime_ : T().deltaTime_); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime_); }
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime_); }
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDeltaTime_); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime_); }
float Time::timeScale() { return static_cast<float>(T().timeScale_); }
// A negative scale is stored as 0: -0.5 stops scaled time instead of reversing it.
void Time::SetTimeScale(float scale) { T().timeScale_ = scale < 0 ? 0 : scale; }
int Time::frameCount() { return static_cast<int>(T().frameCount_); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime_); }

}  // namespace engine
