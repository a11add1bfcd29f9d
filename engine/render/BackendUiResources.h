#pragma once
// UiResources over a RenderBackend: uploads each sprite once and makes one Font per font
// asset with its atlases in the backend. Textures and fonts are freed with this object,
// which must not outlive the backend. One per run (sprites and fonts are assets of it).
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/UiResources.h"

namespace engine {

class RenderBackend;

class BackendUiResources final : public UiResources {
 public:
  explicit BackendUiResources(RenderBackend& backend);
  ~BackendUiResources() override;
  BackendUiResources(const BackendUiResources&) = delete;
  BackendUiResources& operator=(const BackendUiResources&) = delete;

  TextureHandle SpriteTexture(const Sprite& sprite) override;
  Font* FontFor(const FontAsset& font) override;

 private:
  RenderBackend& backend_;
  std::unordered_map<uint64_t, TextureHandle> textures_;   // by sprite id
  std::unordered_map<uint64_t, std::unique_ptr<Font>> fonts_;  // by font asset id; null: failed
};

}  // namespace engine
