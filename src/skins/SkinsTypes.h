#pragma once
// Registers the skin catalogue's records and the skins controller.
namespace Vantor::Casual::SDK {
void RegisterSkinsTypes();
}
