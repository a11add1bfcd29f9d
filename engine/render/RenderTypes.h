#pragma once
// Registers the render components, assets and enumerations with the type registry.

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
