#pragma once
// The emote bubbles townsfolk and enemies can show over their heads.
#include <cstdint>

namespace Vantor::Palvo {

enum class CharacterEmote : int32_t { Party = 0, Cold = 1, Pounting = 2, Crying = 3, Screaming = 4, Starving = 5 };

/// Registers the names, so data may name the emotes.
void RegisterCharacterEmote();

}  // namespace Vantor::Palvo
