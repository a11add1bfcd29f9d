/*
 * Loads a clip file into an asset that shares the parsed clip. Load adapts the file's fields to
 * what the clip reader accepts, and the constructor copies the clip's name onto the asset, so both
 * carry one name.
 */
#include "engine/anim/AnimationClipAsset.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"

namespace engine {

AnimationClipAsset::AnimationClipAsset(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {
  SetTypeInfo(&TypeOf<AnimationClipAsset>());
  if (clip_) name = clip_->Name();
}

std::unique_ptr<Object> AnimationClipAsset::Load(const nlohmann::json& data, const std::filesystem::path& file,
                                                 AssetDatabase& db, std::string& error) {
  // "type" picked the loader; the clip reader refuses keys it does not know.
  nlohmann::json fields = data;
  // Works on the copy, as `data` is const.
  fields.erase("type");
  // Filled in before parsing so that the clip itself gets the name: "idle.json" gives "idle". A
  // "name" that is present but not a string is left for the reader to refuse.
  if (!fields.contains("name")) fields["name"] = file.stem().string();
  std::optional<AnimationClip> clip = AnimationClip::FromJson(fields, &error);
  if (!clip) return nullptr;
  auto asset = std::make_unique<AnimationClipAsset>(std::make_shared<const AnimationClip>(std::move(*clip)));
  asset->assetPath = db.Relative(file);
  return asset;
}

}  // namespace engine
