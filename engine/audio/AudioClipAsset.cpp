/*
 * Wraps decoded clips as assets and teaches the database to load .wav files. The loader reads the
 * file's bytes, decodes them and passes the clip to FromClip, which builds the asset; the loader
 * then fills in its path.
 */
#include "engine/audio/AudioClipAsset.h"

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/FileBytes.h"

namespace engine {

void AudioClipAsset::Describe(TypeBuilder<AudioClipAsset>& t) { t.Base<ScriptableObject>(); }

std::unique_ptr<AudioClipAsset> AudioClipAsset::FromClip(std::shared_ptr<const AudioClip> clip) {
  auto asset = std::make_unique<AudioClipAsset>();
  asset->SetTypeInfo(&TypeOf<AudioClipAsset>());
  // A null clip is accepted: the name is left alone and length() reports 0.
  if (clip) asset->name = clip->Name();
  asset->clip_ = std::move(clip);
  return asset;
}

void AudioClipAsset::RegisterLoader(AssetDatabase& db) {
  db.RegisterLoader(".wav", [](const nlohmann::json&, const std::filesystem::path& file, AssetDatabase& owner,
                               std::string& error) -> std::unique_ptr<Object> {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file);
    if (!bytes) {
      error = "cannot open the file";
      return nullptr;
    }
    // Decode rather than Load: the database reports the failure, with the file, once.
    auto clip = AudioClip::Decode(*bytes, file.stem().string(), owner.Relative(file), &error);
    // Decode was given `error`, so only the null needs passing on.
    if (!clip) return nullptr;
    auto asset = FromClip(std::move(clip));
    asset->assetPath = owner.Relative(file);
    return asset;
  });
}

}  // namespace engine
