/*
 * Ties each emote value to its name for the reflection registry. CitizenController::PlayEmote
 * reads these names back to find an animator state, so changing a string here also changes which
 * pose is looked up.
 */
#include "level/CharacterEmote.h"

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Palvo {

void RegisterCharacterEmote() {
  engine::RegisterEnum<CharacterEmote>("CharacterEmote", {{"Party", CharacterEmote::Party},
                                                          {"Cold", CharacterEmote::Cold},
                                                          {"Pounting", CharacterEmote::Pounting},
                                                          {"Crying", CharacterEmote::Crying},
                                                          {"Screaming", CharacterEmote::Screaming},
                                                          {"Starving", CharacterEmote::Starving}});
}

}  // namespace Vantor::Palvo
