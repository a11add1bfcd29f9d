#pragma once
// A sound as an asset: the decoded clip of a .wav file under assets/, found by
// resource path ("@audio/CoinCollected"). Owned by the asset database for the
// run; voices share the decoded samples, so a clip outlives the voices that play it.
#include <memory>

#include "engine/assets/ScriptableObject.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AssetDatabase;

class AudioClipAsset final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<AudioClipAsset>& t);

  /// Teaches `db` to load .wav files as AudioClipAssets.
  static void RegisterLoader(AssetDatabase& db);
  /// An asset around an already decoded clip (tests, generated sounds).
  static std::unique_ptr<AudioClipAsset> FromClip(std::shared_ptr<const AudioClip> clip);

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  double length() const { return clip_ ? clip_->LengthSeconds() : 0.0; }

 private:
  std::shared_ptr<const AudioClip> clip_;
};

}  // namespace engine
