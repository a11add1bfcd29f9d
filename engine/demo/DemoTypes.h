#pragma once
// Registers the components of the engine's demo scene (scenes/engine_demo).

namespace engine {

void RegisterDemoTypes();

}  // namespace engine
