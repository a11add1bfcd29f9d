#pragma once
// Registers the virtual-camera types (cameras, brain, noise, impulses) so data can name them.
namespace engine {
void RegisterVcamTypes();
}
