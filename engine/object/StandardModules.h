#pragma once
// The modules every run of the game has: physics, audio, and what the
// presentation adds. Tests that need only some install those themselves.
namespace engine {
class Runtime;
/// `headless`: null audio (and rendering) backends, no devices opened.
void InstallStandardModules(Runtime& runtime, bool headless);
}  // namespace engine
