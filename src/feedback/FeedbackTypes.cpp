#include "feedback/FeedbackTypes.h"

#include "engine/object/Runtime.h"
#include "feedback/AudioManager.h"
#include "feedback/AudioSourceController.h"
#include "feedback/VibrationController.h"

namespace Vantor::Casual::SDK {

void RegisterFeedbackTypes() {
  RegisterAudioClipsEnum();
  engine::TypeOf<AudioManager>();
  engine::TypeOf<AudioSourceController>();
  engine::TypeOf<VibrationController>();
}

}  // namespace Vantor::Casual::SDK
