#pragma once

namespace Vantor::Casual::SDK {

/// Registers the GUI subsystem's types (graphics presets and their records).
void RegisterGuiTypes();

}  // namespace Vantor::Casual::SDK
