/*
 * Keeps one process-wide list of callbacks and runs them in turn over the same JSON object.
 */
#include "engine/platform/Automation.h"

#include <vector>

namespace engine {

namespace {
// Built on first use, so static initialisers can already add to it.
std::vector<StateReporter>& Reporters() {
  static std::vector<StateReporter> reporters;
  return reporters;
}
}  // namespace

void AddStateReporter(StateReporter reporter) { Reporters().push_back(std::move(reporter)); }

void ReportState(nlohmann::json& state) {
  for (auto& r : Reporters()) r(state);
}

}  // namespace engine
