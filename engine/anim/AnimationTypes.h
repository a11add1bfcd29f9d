#pragma once
// Registers the animation types data may name: the components, the asset types and the
// humanoid bone names.
namespace engine {
void RegisterAnimationTypes();
}
