#pragma once
// What the drive protocol's "state" answer carries about the interface: the current
// state of every animator of the GUI (GuiController's fields as "GuiController.<Field>",
// the other animators under its canvas by object path), the sound ids the audio
// manager started and the haptic pulses played since the previous "state".
//
// A window built at its first showing (the skins window, the prize machine, the ads
// chests) is not under the canvas before then: its animators are not listed, the
// skins window's GuiController fields report the state they rested in, and a press
// inside it is refused as for a hidden one.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Button;
}

namespace Vantor::Casual::SDK {

/// Adds "animators", "sounds" and "haptics" (and "levelEnd", the level-end screen up).
void ReportGuiState(nlohmann::json& state);

/// Whether `path` names an object of a window that is not built yet (so not shown).
bool InUnbuiltWindow(const std::string& path);

/// The button a player takes to leave the level-end screen that is up without watching
/// an ad (Continue, No thanks, Retry, or giving up the accumulated skin): shown on screen
/// and interactable. nullptr while no such button can be pressed.
engine::Button* PlainLevelEndButton();

}  // namespace Vantor::Casual::SDK
