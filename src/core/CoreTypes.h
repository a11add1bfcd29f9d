#pragma once
// Registers the game core's types, so data can name them, and the automation
// state the game core reports (level, coins, keys, score, skin).
namespace Vantor::Casual::SDK {
void RegisterCoreTypes();
}
