/*
 * Looks up a preset in the active config and writes its marked groups into the render settings,
 * camera and light. ChangePreset gets a copy of the settings through GetSettingsForPreset, which
 * asks ActivePresets for the list on each call, so a change of the game manager's active config
 * takes effect at the next preset change.
 */
#include "gui/GraphicsManager.h"

#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSettings.h"
#include "gui/GraphicsSettingsConfig.h"

namespace Vantor::Casual::SDK {

void GraphicsManager::Describe(engine::TypeBuilder<GraphicsManager>& t) {
  RegisterGraphicsPresetsEnum();
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<GraphicsManager>>();
  t.Field("MainCamera", &GraphicsManager::MainCamera);
  t.Field("DirectionalLight", &GraphicsManager::DirectionalLight);
  t.Method("ChangePreset", &GraphicsManager::ChangePreset);
}

const GraphicsSettingsConfig* GraphicsManager::ActivePresets() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return nullptr;
  // Points into data the game manager returns by reference, so use it at once and do not keep it.
  return &gm->ActiveGraphicsPreset();
}

std::optional<GraphicsSettings> GraphicsManager::GetSettingsForPreset(GraphicsPresetsEnum Preset) const {
  const GraphicsSettingsConfig* config = ActivePresets();
  if (!config) return std::nullopt;
  // The first match ends the search even if it holds no settings: an empty Preset_2 entry ahead of
  // a filled one still yields none.
  for (const GraphicsPresetsSettings& entry : config->GraphicsPresets)
    if (entry.GraphicPreset == Preset) return entry.PresetSettings;  // later duplicates are never used
  return std::nullopt;
}

void GraphicsManager::ChangePreset(GraphicsPresetsEnum Preset) {
  const std::optional<GraphicsSettings> found = GetSettingsForPreset(Preset);
  if (!found) {
    engine::Log::Error("No graphics settings found for " + GraphicsPresetName(Preset) + " preset");
    return;
  }
  const GraphicsSettings& s = *found;
  using engine::RenderSettings;

  // With the override set and UseFog false, fog is switched off; with the override clear, it is
  // left alone.
  if (s.OverrideFogSettings) {
    RenderSettings::SetFog(s.UseFog);
    RenderSettings::SetFogColor(s.FogColor);
    RenderSettings::SetFogStartDistance(s.FogStartDistance);
    RenderSettings::SetFogEndDistance(s.FogEndDistance);
  }

  if (s.OverrideCameraSettings) {
    if (engine::Camera* camera = MainCamera.Get()) camera->backgroundColor = s.CameraBackgroundColor;
    else engine::Log::Error("Overriding camera settings failed: No camera specified for GraphicsManager");
  }

  if (s.OverrideDirectionalLightSettings) {
    if (engine::Light* light = DirectionalLight.Get()) {
      light->color = s.DirectionalLightColor;
      light->transform().SetEulerAngles(s.DirectionalLightRotation);
      light->intensity = s.DirectionalLightIntensity;
      light->shadows = s.DirectionalLightShadows;
    } else {
      engine::Log::Error(
          "Overriding directional light settings failed: No light source specified for GraphicsManager");
    }
  }

  if (s.OverrideAmbientSkySettings) RenderSettings::SetAmbientSkyColor(s.AmbientSkyColor);
}

}  // namespace Vantor::Casual::SDK
