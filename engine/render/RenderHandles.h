#pragma once
// Opaque handles to backend resources. A handle is a slot index plus a generation
// (see HandlePool), so a handle kept after its resource was destroyed never refers to
// a newer resource. The value 0 means "none" everywhere.
#include <compare>
#include <cstdint>

namespace engine {

struct MeshHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const MeshHandle&, const MeshHandle&) = default;
};

struct TextureHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const TextureHandle&, const TextureHandle&) = default;
};

struct RenderTextureHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const RenderTextureHandle&, const RenderTextureHandle&) = default;
};

/// Where a pass draws: the window (an empty handle) or an off-screen render texture.
struct RenderTarget {
  RenderTextureHandle texture;  // = none: the window

  static RenderTarget Window() { return {}; }
  static RenderTarget Texture(RenderTextureHandle handle) { return {handle}; }
  bool IsWindow() const { return !texture; }
  friend bool operator==(const RenderTarget&, const RenderTarget&) = default;
};

}  // namespace engine
