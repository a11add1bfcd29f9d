/*
 * Gives each SkinUniqueness value its text name for reflection; a value added to the enum needs
 * its own pair here, since nothing ties the two lists together.
 */
#include "skins/SkinUniqueness.h"

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

void RegisterSkinUniqueness() {
  engine::RegisterEnum<SkinUniqueness>("SkinUniqueness", {{"Common", SkinUniqueness::Common},
                                                          {"PrizeMachine", SkinUniqueness::PrizeMachine},
                                                          {"SurpriseChest", SkinUniqueness::SurpriseChest},
                                                          {"Accumulation", SkinUniqueness::Accumulation}});
}

}  // namespace Vantor::Casual::SDK
