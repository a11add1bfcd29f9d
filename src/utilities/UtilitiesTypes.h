#pragma once
// Registers the framework's utilities (ragdolls, faces, scrolling materials, explosions,
// drag and drop, the event raiser, the material holders) and the camera shake so scene
// content can name them.
namespace Vantor::Casual::SDK {
void RegisterUtilitiesTypes();
}
