#pragma once
// The modules every run of the game has: physics, audio, the UI, and drawing. Tests
// that need only some install those themselves.
#include <memory>

namespace engine {
class RenderBackend;
class RenderModule;
class Runtime;
/// `headless`: null audio (and rendering) backends, no devices opened.
void InstallStandardModules(Runtime& runtime, bool headless);
/// The render module (engine/render's InstallRenderModule) with the UI module it draws
/// over the cameras, added when the run has none; once, a second call returns the first.
RenderModule& InstallRender(Runtime& runtime, std::unique_ptr<RenderBackend> backend = nullptr);
}  // namespace engine
