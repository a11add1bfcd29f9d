/*
 * Creates backend textures and fonts on first request and caches them by the asset's instance id,
 * so later requests cost one map lookup.
 */
#include "engine/render/BackendUiResources.h"

#include "engine/render/Font.h"
#include "engine/render/FontAsset.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {
// Index in the high half, generation in the low: index 3, generation 2 gives 0x300000002. Ids that
// differ only in generation get separate entries.
uint64_t ResourceKey(const Object& o) {
  const ObjectId id = o.GetInstanceId();
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
}  // namespace

BackendUiResources::BackendUiResources(RenderBackend& backend) : backend_(backend) {}

BackendUiResources::~BackendUiResources() {
  for (auto& [key, texture] : textures_) backend_.DestroyTexture(texture);
  fonts_.clear();  // each font frees its atlases in the backend
}

TextureHandle BackendUiResources::SpriteTexture(const Sprite& sprite) {
  auto [it, inserted] = textures_.try_emplace(ResourceKey(sprite));
  // A failed upload stays empty: the backend has logged why, once.
  if (inserted) {
    const Image pixels = sprite.Pixels();
    if (!pixels.Empty()) it->second = backend_.CreateTexture(pixels.width, pixels.height, pixels.pixels);
  }
  return it->second;
}

Font* BackendUiResources::FontFor(const FontAsset& font) {
  auto [it, inserted] = fonts_.try_emplace(ResourceKey(font));
  // A null result is cached too, so a font that failed is not tried again.
  if (inserted) it->second = Font::FromFace(font.Face(), &backend_, font.Fallbacks());
  return it->second.get();
}

}  // namespace engine
