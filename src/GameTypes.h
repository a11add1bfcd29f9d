#pragma once
// Registers every game type with the registry, so data can name them before any
// code has touched them. Each game module adds its registration here.
void RegisterGameTypes();
