#include "feedback/AudioSourceController.h"

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "feedback/AudioManager.h"

namespace Vantor::Casual::SDK {

void AudioSourceController::Describe(engine::TypeBuilder<AudioSourceController>& t) {
  t.Base<engine::Behaviour>();
  t.Method("UpdateAudioSource", &AudioSourceController::UpdateAudioSource);
}

void AudioSourceController::Start() {
  Source = gameObject().GetComponent<engine::AudioSource>();
  // The saved switch holds from the start: a source that waited for the first switch
  // change would play although the player turned sounds off in an earlier run.
  UpdateAudioSource();
  if (AudioManager* manager = AudioManager::Instance()) {
    engine::Ref<AudioSourceController> self(this);
    _listener = manager->SoundEffects.AddListener([self] {
      if (AudioSourceController* c = self.Get()) c->UpdateAudioSource();
    });
    _subscribed = true;
  }
}

void AudioSourceController::OnDestroy() {
  if (!_subscribed) return;
  _subscribed = false;
  if (AudioManager* manager = AudioManager::Instance()) manager->SoundEffects.RemoveListener(_listener);
}

void AudioSourceController::UpdateAudioSource() {
  engine::AudioSource* source = Source.Get();
  const GameManager* gm = GameManager::Instance();
  if (source && gm) source->SetMute(gm->SoundsMuted);
}

}  // namespace Vantor::Casual::SDK
