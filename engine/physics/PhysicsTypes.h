#pragma once
// Registers the physics components, enumerations and settings with the type registry.
namespace engine {
void RegisterPhysicsTypes();
}
