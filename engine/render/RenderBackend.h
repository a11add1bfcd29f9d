#pragma once
// The drawing interface the engine's render components talk to. A frame is
// BeginFrame, any number of DrawScene / DrawUi passes in the order they should appear
// (cameras by depth, then canvases), and EndFrame, which presents the window.
//
// Resources are created and destroyed through handles; a stale or empty handle is
// never an error that stops play: creation returns an empty handle and logs why, a draw
// that names a missing resource is skipped (logged once per handle), a destroy of a
// missing one does nothing.
#include <cstddef>
#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "engine/render/Billboard.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Image.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/SceneView.h"
#include "engine/render/UiQuad.h"

namespace engine {

enum class TextureFormat : uint8_t {
  Rgba8,      // four bytes a texel
  Coverage8,  // one byte a texel, sampled as white with that alpha (glyph atlases)
};

/// Bytes a texel of the format takes in the pixels handed to the backend.
constexpr size_t TexelBytes(TextureFormat format) { return format == TextureFormat::Coverage8 ? 1 : 4; }

struct TextureOptions {
  bool smooth = true;   // linear filtering; false: nearest (pixel art)
  bool repeat = false;  // wrap uvs outside 0..1 (tiled materials); false: clamp
  TextureFormat format = TextureFormat::Rgba8;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;

  /// Uploads a mesh; an empty handle (and a logged reason) when MeshData::Validate fails.
  virtual MeshHandle CreateMesh(const MeshData& mesh) = 0;
  virtual void DestroyMesh(MeshHandle mesh) = 0;
  virtual bool IsValid(MeshHandle mesh) const = 0;

  /// A texture of options.format from `pixels` (width * height * TexelBytes bytes, top
  /// row first).
  virtual TextureHandle CreateTexture(int width, int height, std::span<const uint8_t> pixels,
                                      const TextureOptions& options = {}) = 0;
  /// Replaces the w x h block at (x, y) of a texture made by CreateTexture with `pixels`
  /// in the texture's format (w * h * TexelBytes bytes, top row first). A block outside
  /// the texture, or bytes of the wrong size, is refused with a logged error.
  virtual void UpdateTexture(TextureHandle texture, int x, int y, int w, int h, std::span<const uint8_t> pixels) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;
  virtual bool IsValid(TextureHandle texture) const = 0;

  /// An off-screen colour (RGBA8) and depth target. Its colour can be sampled as a
  /// texture (RenderTextureColor) by later passes, top row at v = 0 like any texture.
  virtual RenderTextureHandle CreateRenderTexture(int width, int height) = 0;
  /// Destroys the target and its colour texture.
  virtual void DestroyRenderTexture(RenderTextureHandle target) = 0;
  virtual bool IsValid(RenderTextureHandle target) const = 0;
  virtual TextureHandle RenderTextureColor(RenderTextureHandle target) const = 0;

  /// The size in pixels of a target; the window's is the one given to BeginFrame.
  /// (0, 0) for a missing render texture.
  virtual glm::ivec2 TargetSize(RenderTarget target) const = 0;

  /// Starts a frame for a window drawable of this size (pixels: Window::DrawableSize).
  virtual void BeginFrame(int windowWidth, int windowHeight) = 0;
  virtual void DrawScene(const SceneView& view, std::span<const DrawItem> items,
                         std::span<const Billboard> billboards) = 0;
  virtual void DrawUi(RenderTarget target, std::span<const UiQuad> quads) = 0;
  /// Announces, before the frame's DrawScene passes, the quads the frame's last DrawUi
  /// will draw over `target`. A backend may then leave out scene items that opaque quads
  /// of them will hide; the picture is the same either way, provided DrawUi is given
  /// these quads. The announcement lasts until the next BeginFrame.
  virtual void WillDrawUi(RenderTarget target, std::span<const UiQuad> quads) {
    (void)target;
    (void)quads;
  }
  /// Ends the frame and presents the window.
  virtual void EndFrame() = 0;

  /// The target's pixels as they are now, top row first. Empty for a missing target.
  /// The window's stay readable after EndFrame only for a frame begun after
  /// KeepNextWindowFrame (a backend may draw a shown window straight to the screen).
  virtual Image ReadPixels(RenderTarget target) = 0;
  /// Asks that the window's next frame be readable after it is presented (screenshots).
  virtual void KeepNextWindowFrame() {}
  /// Waits until every submitted command has been carried out (benchmarks).
  virtual void Finish() {}
};

}  // namespace engine
