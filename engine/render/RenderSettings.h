#pragma once
// The scene's fog and ambient light, a static facade over per-run state: every
// camera's pass uses them. Each scene that loads resets them to the defaults below and
// then applies its file's "settings" block, whose keys are these names:
//   "settings": {"fog": true, "fogColor": "#B8C8D8", "fogMode": "Linear",
//                "fogStartDistance": 10, "fogEndDistance": 60, "ambientLight": [0.4, 0.4, 0.45]}
// A value of the wrong kind is logged with the scene file and key, and skipped. Other
// keys of the block belong to other systems and are left alone, except unknown ones
// starting with "fog" or "ambient", which are reported as likely misspellings.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Color.h"
#include "engine/render/SceneView.h"

namespace engine {

struct RenderSettingsState {
  bool fog = false;                                  // = off
  Color fogColor{0.5f, 0.5f, 0.5f, 1};               // = grey
  FogMode fogMode = FogMode::Linear;                 // = Linear
  float fogDensity = 0.01f;                          // exponential modes
  float fogStartDistance = 0;                        // linear: where fog begins
  float fogEndDistance = 300;                        // linear: where it is complete
  Color ambientLight{0.212f, 0.227f, 0.259f, 1};     // = a cool dim grey
};

class RenderSettings {
 public:
  static bool fog() { return State().fog; }
  static void SetFog(bool on) { State().fog = on; }
  static Color fogColor() { return State().fogColor; }
  static void SetFogColor(Color c) { State().fogColor = c; }
  static FogMode fogMode() { return State().fogMode; }
  static void SetFogMode(FogMode mode) { State().fogMode = mode; }
  static float fogDensity() { return State().fogDensity; }
  static void SetFogDensity(float d) { State().fogDensity = d; }
  static float fogStartDistance() { return State().fogStartDistance; }
  static void SetFogStartDistance(float d) { State().fogStartDistance = d; }
  static float fogEndDistance() { return State().fogEndDistance; }
  static void SetFogEndDistance(float d) { State().fogEndDistance = d; }
  /// The ambient colour; ambientSkyColor is the same value under its other name.
  static Color ambientLight() { return State().ambientLight; }
  static void SetAmbientLight(Color c) { State().ambientLight = c; }
  static Color ambientSkyColor() { return State().ambientLight; }
  static void SetAmbientSkyColor(Color c) { State().ambientLight = c; }

  /// Back to the defaults.
  static void Reset() { State() = RenderSettingsState{}; }
  /// Reset, then the keys of a scene's settings block; `where` names the scene file in
  /// messages.
  static void ApplySceneSettings(const nlohmann::json& settings, const std::string& where);
  /// The fog as a pass draws it.
  static FogSettings Fog();

  /// This run's state (a process-wide one when no run exists).
  static RenderSettingsState& State();
};

}  // namespace engine
