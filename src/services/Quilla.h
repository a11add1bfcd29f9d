#pragma once
// The publisher's light kit: it records the games played. It starts itself on
// first use and keeps its record in AnalyticsDatabase (analytics.db in the run's
// data directory). Calls return at once and never throw; writing happens in the
// background and is complete when the run ends.
#include <filesystem>
#include <string>

#include "core/ObjectMap.h"

namespace Vantor::AppSDK::Services {

class Quilla {
 public:
  static constexpr const char* DATABASE_FILE = "analytics.db";

  /// Once per level start. A start without a later finish is fine (a skipped level).
  static void OnGameStarted(const std::string& levelNumber);
  /// Once per level end: complete only for a won level; `eventProperties` may be null.
  static void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                             const Core::ObjectMap* eventProperties);

  /// Waits until everything recorded so far is in the file (tests, a quitting app).
  static void Flush();
  /// The file of this run's record.
  static std::filesystem::path DatabasePath();
};

}  // namespace Vantor::AppSDK::Services
