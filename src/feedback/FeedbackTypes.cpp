#include "feedback/FeedbackTypes.h"

#include "engine/object/Runtime.h"
#include "feedback/AudioManager.h"
#include "feedback/AudioSourceController.h"
#include "feedback/VibrationController.h"
#include "feedback/VirtualCameraShakeController.h"

namespace Vantor::Casual::SDK {

void RegisterFeedbackTypes() {
  RegisterAudioClipsEnum();
  engine::TypeOf<AudioManager>();
  engine::TypeOf<AudioSourceController>();
  engine::TypeOf<VibrationController>();
  engine::TypeOf<VantorCameraImpulsePreset>();
  engine::TypeOf<VantorCameraNoisePreset>();
  engine::TypeOf<VirtualCameraShakeController>();
}

}  // namespace Vantor::Casual::SDK
