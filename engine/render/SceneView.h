#pragma once
// Everything a 3D pass needs besides its draw lists: one camera's matrices, where it
// draws, and the scene's fog, ambient light and directional light.
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderHandles.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
  bool enabled = false;
  Color color{0.5f, 0.5f, 0.5f, 1};
  FogMode mode = FogMode::Linear;
  float start = 0;       // linear: distance from the camera where fog begins
  float end = 300;       // linear: distance where fog is complete
  float density = 0.01f; // exponential modes
};

struct DirectionalLight {
  glm::vec3 direction{0, -1, 0};  // the way the light travels, world space
  Color color{1, 1, 1, 1};
  float intensity = 1;            // 0 switches the light off
};

struct SceneView {
  glm::mat4 view{1};        // world -> eye; the camera looks along the eye's -Z after it
  glm::mat4 projection{1};  // eye -> clip, OpenGL depth range (-1..1)
  std::optional<Color> clearColor;  // = none: keep what the target holds (cameras stacked)
  bool clearDepth = true;
  /// The part of the target drawn into, in its pixels (top-left origin).
  /// A zero width or height means the whole target.
  PixelRect viewport;
  RenderTarget target;
  FogSettings fog;
  Color ambient{0.2f, 0.2f, 0.2f, 1};
  DirectionalLight light;
};

}  // namespace engine
