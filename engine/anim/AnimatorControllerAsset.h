#pragma once
// A controller file of the asset database: {"type": "AnimatorController", "default": ...,
// "states": [...]} under assets/anim/. A state's "clip" is the resource path of a clip
// file ("anim/window_show") or a clip object in place. Components refer to the asset as
// "@anim/window_controller"; every animator that uses it shares the one state list.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/ScriptableObject.h"

namespace engine {

class AssetDatabase;

class AnimatorControllerAsset final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<AnimatorControllerAsset>& t) { t.Base<ScriptableObject>(); }

  /// `controller` must not be null.
  explicit AnimatorControllerAsset(std::shared_ptr<const AnimatorController> controller, std::string name = "");

  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

  /// The asset database's loader for "AnimatorController" files. Clip paths load through
  /// `db` (a broken clip file reports its own error too). On failure returns null and sets
  /// `error` to the field at fault ("states[1].clip: \"anim/x\": ...").
  static std::unique_ptr<Object> Load(const nlohmann::json& data, const std::filesystem::path& file,
                                      AssetDatabase& db, std::string& error);

 private:
  std::shared_ptr<const AnimatorController> controller_;
};

}  // namespace engine
