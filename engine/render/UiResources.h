#pragma once
// Where the UI gets textures for sprites and fonts whose atlases are textures: the
// renderer implements this (BackendUiResources does it for any RenderBackend) and
// hands it to UiSystem::SetResources. Without resources the UI still lays out and
// draws, with quads that name no texture (tests, null runs).
#include "engine/render/RenderHandles.h"

namespace engine {

class Font;
class FontAsset;
class Sprite;

class UiResources {
 public:
  virtual ~UiResources() = default;
  /// The sprite's texture, made on first use; none when it cannot be made.
  virtual TextureHandle SpriteTexture(const Sprite& sprite) = 0;
  /// A font of this asset whose atlases are textures of the renderer; null when none.
  virtual Font* FontFor(const FontAsset& font) = 0;
};

}  // namespace engine
