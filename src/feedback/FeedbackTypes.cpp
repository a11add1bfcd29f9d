/*
 * Registers the sound enum and the two audio components by asking the engine for their type
 * descriptions.
 */
#include "feedback/FeedbackTypes.h"

#include "engine/object/Runtime.h"
#include "feedback/AudioManager.h"
#include "feedback/AudioSourceController.h"

namespace Vantor::Casual::SDK {

void RegisterFeedbackTypes() {
  RegisterAudioClipsEnum();
  engine::TypeOf<AudioManager>();
  engine::TypeOf<AudioSourceController>();
}

}  // namespace Vantor::Casual::SDK
