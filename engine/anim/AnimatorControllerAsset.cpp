/*
 * Turns a controller file into an asset holding a shared, immutable AnimatorController. Load gives
 * FromJson a callback that fetches clips through the same asset database, so one load can start
 * others before it returns.
 */
#include "engine/anim/AnimatorControllerAsset.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClipAsset.h"
#include "engine/assets/AssetDatabase.h"

namespace engine {

AnimatorControllerAsset::AnimatorControllerAsset(std::shared_ptr<const AnimatorController> controller,
                                                 std::string assetName)
    : controller_(std::move(controller)) {
  SetTypeInfo(&TypeOf<AnimatorControllerAsset>());
  name = std::move(assetName);
}

std::unique_ptr<Object> AnimatorControllerAsset::Load(const nlohmann::json& data, const std::filesystem::path& file,
                                                      AssetDatabase& db, std::string& error) {
  // A clip path that names a controller file would bring us back here; the database
  // only guards template nesting, so the files in progress are kept here.
  static std::vector<std::filesystem::path> loading;
  if (std::find(loading.begin(), loading.end(), file) != loading.end()) {
    error = "a state's clip path leads back to this controller file";
    return nullptr;
  }
  loading.push_back(file);

  const ClipLoader clips = [&db](const std::string& path, std::string* reason) -> std::shared_ptr<const AnimationClip> {
    Object* found = db.Load(path, TypeOf<AnimationClipAsset>());
    if (!found) {
      *reason = "no AnimationClip asset there";
      return nullptr;
    }
    // The cast relies on the database having been asked for exactly this asset type.
    return static_cast<AnimationClipAsset*>(found)->Clip();
  };
  // Works on a copy without "type", because FromJson accepts only the keys "default" and "states".
  nlohmann::json fields = data;
  fields.erase("type");
  std::optional<AnimatorController> controller = AnimatorController::FromJson(fields, clips, &error);
  // Taken off the list before the result is checked, so a failed load clears its entry too; a
  // leftover one would make the next attempt look like a cycle.
  loading.erase(std::find(loading.begin(), loading.end(), file));
  if (!controller) return nullptr;
  auto asset = std::make_unique<AnimatorControllerAsset>(
      std::make_shared<const AnimatorController>(std::move(*controller)), file.stem().string());
  asset->assetPath = db.Relative(file);
  return asset;
}

}  // namespace engine
