#pragma once
// Makes the audio source of its object follow the player's sound switch: muted exactly
// while GameManager.SoundsMuted. It applies the switch at its start step and at every
// AudioManager.MuteSounds after that, and unsubscribes when destroyed.
#include "engine/audio/AudioSource.h"
#include "engine/events/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace Vantor::Casual::SDK {

class AudioSourceController : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<AudioSourceController>& t);

  /// Takes the object's audio source and subscribes to AudioManager.SoundEffects.
  void Start() override;
  void OnDestroy() override;
  /// Source muted exactly when GameManager.SoundsMuted.
  void UpdateAudioSource();

  engine::Ref<engine::AudioSource> Source;  // run time: the source on this object

 private:
  engine::Event<>::ListenerId _listener = 0;
  bool _subscribed = false;
};

}  // namespace Vantor::Casual::SDK
