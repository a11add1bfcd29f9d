#pragma once
// Applies a level's graphics preset: fog, the main camera's background, the sun and
// the ambient sky colour. A preset changes only the groups it marks; the others stay
// as the previous preset or the scene left them. The presets come from the active
// cohort's GraphicsSettingsConfig, through the game manager.
#include <optional>

#include "core/GenericMBSingletone.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "gui/GraphicsPresetsEnum.h"
#include "gui/GraphicsSettings.h"

namespace Vantor::Casual::SDK {

class GraphicsSettingsConfig;

class GraphicsManager : public Vantor::AppSDK::Core::GenericMBSingletone<GraphicsManager> {
 public:
  static void Describe(engine::TypeBuilder<GraphicsManager>& t);

  /// Called by the level controller when a level starts. A preset the list does not
  /// hold is logged and changes nothing; a missing camera or light skips only its
  /// own group (logged).
  void ChangePreset(GraphicsPresetsEnum Preset);

  // Editor-set; either may be empty.
  engine::Ref<engine::Camera> MainCamera;
  engine::Ref<engine::Light> DirectionalLight;

 private:
  /// The first entry of the active list for `Preset`, or none.
  std::optional<GraphicsSettings> GetSettingsForPreset(GraphicsPresetsEnum Preset) const;
  static const GraphicsSettingsConfig* ActivePresets();
};

}  // namespace Vantor::Casual::SDK
