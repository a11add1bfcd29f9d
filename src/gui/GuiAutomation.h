#pragma once
// What the drive protocol's "state" answer carries about the interface: the current
// state of every animator of the GUI (GuiController's fields as "GuiController.<Field>",
// the other animators under its canvas by object path), the sound ids the audio
// manager started and the haptic pulses played since the previous "state".
#include <nlohmann/json.hpp>

namespace Vantor::Casual::SDK {

/// Adds "animators", "sounds" and "haptics" (and "levelEnd", the level-end screen up).
void ReportGuiState(nlohmann::json& state);

}  // namespace Vantor::Casual::SDK
