#pragma once
// A runtime for tests: simulated 60 Hz frames, the log kept in memory.
#include <string>

#include "engine/object/Runtime.h"
#include "engine/setup/EngineRuntime.h"

namespace palvo_test {

class TestRuntime {
 public:
  explicit TestRuntime(engine::RuntimeOptions options = {}) : rt(std::move(options)) {}
  /// Advances whole frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Tick(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  bool Logged(engine::LogLevel level, const std::string& fragment) {
    return rt.GetLog().Memory().Contains(level, fragment);
  }
  engine::EngineRuntime rt;
};

}  // namespace palvo_test
