#pragma once
// The modules every run of the game has: physics, audio, the UI and rendering.
// Tests that need only some install those themselves.
#include <memory>

namespace engine {
class RenderBackend;
class Runtime;
/// `headless`: null audio backend, no devices opened. `render`: the backend to draw
/// with (the window's); null: the null backend, which draws only when captured.
void InstallStandardModules(Runtime& runtime, bool headless, std::unique_ptr<RenderBackend> render = nullptr);
}  // namespace engine
