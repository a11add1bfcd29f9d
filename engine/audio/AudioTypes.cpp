/*
 * Asks TypeOf for each audio type, which registers it.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
  TypeOf<AudioClipAsset>();
  TypeOf<AudioSource>();
}

}  // namespace engine
