#pragma once
// Registers the level play's types (characters, stage scripts, the player, the
// level controller, the camera follow) so assets can name them.
namespace Vantor::Palvo {
void RegisterLevelTypes();
}
