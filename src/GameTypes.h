#pragma once
// Registers every game type with the registry so assets can name them.
namespace palvo {
void RegisterGameTypes();
}
