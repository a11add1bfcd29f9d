/*
 * Records each accepted pulse with its clock time in a bounded queue, from which the timing
 * queries read the newest entry. Callers reach an instance through Current(), which falls back to
 * a static one when none is installed.
 */
#include "engine/platform/Haptics.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {
Haptics* g_currentHaptics = nullptr;
}  // namespace

Haptics& Haptics::Current() {
  if (g_currentHaptics) return *g_currentHaptics;
  static Haptics process;
  return process;
}

void Haptics::SetCurrent(Haptics* haptics) { g_currentHaptics = haptics; }

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return "Selection";
    case HapticKind::Success: return "Success";
    case HapticKind::Warning: return "Warning";
    case HapticKind::Failure: return "Failure";
    case HapticKind::LightImpact: return "LightImpact";
    case HapticKind::MediumImpact: return "MediumImpact";
    case HapticKind::HeavyImpact: return "HeavyImpact";
    case HapticKind::None: return "None";
  }
  return "Unknown";
}

void Haptics::Play(HapticKind kind) {
  const int value = static_cast<int>(kind);
  // This range test relies on Selection being the lowest kind and None the highest.
  if (value < static_cast<int>(HapticKind::Selection) || value > static_cast<int>(HapticKind::None)) {
    // Kinds come from configuration numbers; a bad one is data, not a crash.
    Log::Warning(fmt::format("haptics: unknown haptic kind {}; nothing played", value));
    return;
  }
  if (!enabled_ || kind == HapticKind::None) return;
  pulses_.push_back({kind, Now()});
  // One pulse is added per call, so dropping one is enough to hold the limit.
  if (pulses_.size() > kMaxPulses) pulses_.pop_front();
}

std::optional<double> Haptics::LastPulseTime() const {
  if (pulses_.empty()) return std::nullopt;
  return pulses_.back().time;
}

bool Haptics::PulsedWithin(double seconds) const {
  const auto last = LastPulseTime();
  // A pulse at 10.0 asked about at 10.2 with 0.25 gives true. Without a clock both times are 0, so
  // a recorded pulse counts as recent for any non-negative span.
  return last && Now() - *last <= seconds;
}

}  // namespace engine
