#pragma once
// What draws over the cameras: the UI module is one. The render module finds it among
// the run's modules, hands it the backend's textures and fonts and the window size,
// asks it for the fonts of 3D text, and takes its quads each frame. Render knows this
// interface only, so the UI can sit above it.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/RenderHandles.h"
#include "engine/render/UiQuad.h"

namespace engine {

class Font;
class FontAsset;
class UiResources;

class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  /// Textures and fonts come from here (not owned; null: quads without textures).
  virtual void SetResources(UiResources* resources) = 0;
  virtual UiResources* Resources() const = 0;
  /// The window size in pixels.
  virtual void SetScreenSize(glm::vec2 size) = 0;
  /// Replaces `out` with the frame's quads, in window pixels, in draw order.
  virtual void BuildDrawList(int screenWidth, int screenHeight, std::vector<UiQuad>& out) = 0;
  /// The font to lay `font` out with (a default one for null); null when there is none.
  virtual Font* FontFor(FontAsset* font) = 0;
  /// The backend was replaced: what showed an old texture (by id) shows its new one.
  virtual void RemapTextures(const std::unordered_map<uint32_t, TextureHandle>& remap) = 0;
};

}  // namespace engine
