#pragma once
// A clip file of the asset database: {"type": "AnimationClip", <clip fields>} under
// assets/anim/. The asset owns nothing but a share of the immutable clip, so the
// controllers and components that play it keep it alive on their own.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/ScriptableObject.h"

namespace engine {

class AssetDatabase;

class AnimationClipAsset final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<AnimationClipAsset>& t) { t.Base<ScriptableObject>(); }

  /// `clip` must not be null. The asset is named after the clip.
  explicit AnimationClipAsset(std::shared_ptr<const AnimationClip> clip);

  const std::shared_ptr<const AnimationClip>& Clip() const { return clip_; }

  /// The asset database's loader for "AnimationClip" files. A clip without a "name"
  /// takes the file's name. On failure returns null and sets `error` to the field at
  /// fault ("curves[2].property: expected a string"); the database adds the file.
  static std::unique_ptr<Object> Load(const nlohmann::json& data, const std::filesystem::path& file,
                                      AssetDatabase& db, std::string& error);

 private:
  std::shared_ptr<const AnimationClip> clip_;
};

}  // namespace engine
