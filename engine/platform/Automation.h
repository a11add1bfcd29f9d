#pragma once
// Hooks the automation protocol reads: the game adds what its "state" answer
// carries (level, coins …) without the program knowing the game's classes.
#include <functional>

#include <nlohmann/json.hpp>

namespace engine {

using StateReporter = std::function<void(nlohmann::json& state)>;

/// Process-wide; add once at type registration. Reporters run in the order added.
void AddStateReporter(StateReporter reporter);
void ReportState(nlohmann::json& state);

}  // namespace engine
