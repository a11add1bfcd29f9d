#pragma once
// Registers every engine type with the registry, so data can name them before
// any code has touched them. Each engine module adds its types here.
namespace engine {
void RegisterEngineTypes();
}
