#pragma once
// The haptics package: plays short pulses of a few kinds. A desktop has no motor, so
// every pulse is recorded (tests read the record, the window draws a brief buzz mark
// from LastPulseTime); a device backend would also drive its vibrator here. Each
// runtime owns one, stamped with its unscaled clock; Current() reaches it.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

namespace engine {

/// The kinds, numbered as configuration data stores them.
enum class HapticKind : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,
};

/// "Selection", "LightImpact", ...; "Unknown" for a value outside the enumeration.
const char* HapticKindName(HapticKind kind);

struct HapticPulse {
  HapticKind kind = HapticKind::None;
  double time = 0.0;  // the haptics clock when it played
};

class Haptics {
 public:
  /// Pulses kept; older ones are dropped so long runs stay small.
  static constexpr std::size_t kMaxPulses = 1024;

  /// Starts enabled, with a clock of 0 until SetClock gives it one.
  Haptics() = default;

  /// The current runtime's haptics, else a process-wide one (tools, early start-up).
  static Haptics& Current();
  /// The runtime installs its haptics here for its lifetime; nullptr restores the process-wide one.
  static void SetCurrent(Haptics* haptics);

  /// Plays one pulse of `kind`. None, a value outside the enumeration (logged as a
  /// warning) and any kind while disabled play nothing.
  void Play(HapticKind kind);

  /// The clock pulses are stamped with: the runtime hands in its unscaled clock.
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
  double Now() const { return clock_ ? clock_() : 0.0; }

  /// Off: the device has no haptics or the platform forbids them. Default on.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

  /// The most recent pulses, oldest first.
  const std::deque<HapticPulse>& Pulses() const { return pulses_; }
  void ClearPulses() { pulses_.clear(); }
  /// When the last pulse played; empty before the first.
  std::optional<double> LastPulseTime() const;
  /// True when a pulse played within the last `seconds` on the clock (the buzz mark).
  bool PulsedWithin(double seconds) const;

 private:
  std::function<double()> clock_;
  bool enabled_ = true;
  std::deque<HapticPulse> pulses_;
};

}  // namespace engine
