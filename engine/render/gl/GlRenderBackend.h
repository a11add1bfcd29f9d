#pragma once
// The OpenGL 3.3 core backend (through libepoxy). Passes draw into off-screen targets
// (render textures, kept top row first in memory) except a shown window's, which are
// drawn straight into its framebuffer while it is the size given to BeginFrame. A hidden
// window, a frame after KeepNextWindowFrame and a window of another size (mid-resize)
// use a back buffer instead, copied to the window at EndFrame, which reads back like
// any target.
//
// Meshes whose bounding sphere is outside the view are skipped; the rest are grouped by
// mesh and texture and drawn instanced. An item small on screen is drawn with its coarser
// stand-in when it has one (GlMeshBatch::DetailFor).
// Meshes: Lambert diffuse from one directional light plus ambient, optional texture with
// a uv transform, fog (linear or exponential) by eye depth. Blended meshes (alpha below
// 1 or marked transparent) draw after opaque ones, back to front, then billboards.
// UI: textured or plain quads, alpha blended, batched by texture and clip, in list order
// where they overlap (GlSpriteBatch); large plain quads skip the fetch and are drawn only
// where later opaque ones leave them showing, the same pixels either way.
#include <filesystem>
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class Window;

/// What the last frame cost, for benchmarks and tests.
struct GlFrameStats {
  int drawCalls = 0;   // mesh, billboard and UI draws together
  int meshesDrawn = 0; // mesh instances inside the view
  int meshesCulled = 0;// mesh instances skipped as out of view
  int meshesCoarser = 0;// of meshesDrawn, those drawn with a coarser stand-in (DrawItem::coarser)
  float uiPixelsHidden = 0;  // of UI quads, the area left undrawn under later opaque ones
  int meshesUnderUi = 0;     // of meshesCulled, those in view but hidden by announced opaque UI
};

class GlRenderBackend final : public RenderBackend {
 public:
  /// Uses `window`'s context, which must stay alive and current while the backend
  /// exists. nullptr (and a logged error) when the context is too old or a shader fails.
  /// With `programCache`, linked shaders are kept in that folder between runs.
  static std::unique_ptr<GlRenderBackend> Create(Window& window, const std::filesystem::path& programCache = {});
  ~GlRenderBackend() override;

  const char* Name() const override { return "gl"; }

  MeshHandle CreateMesh(const MeshData& mesh) override;
  void DestroyMesh(MeshHandle mesh) override;
  bool IsValid(MeshHandle mesh) const override;

  TextureHandle CreateTexture(int width, int height, std::span<const uint8_t> pixels,
                              const TextureOptions& options = {}) override;
  void UpdateTexture(TextureHandle texture, int x, int y, int w, int h, std::span<const uint8_t> pixels) override;
  void DestroyTexture(TextureHandle texture) override;
  bool IsValid(TextureHandle texture) const override;

  RenderTextureHandle CreateRenderTexture(int width, int height) override;
  void DestroyRenderTexture(RenderTextureHandle target) override;
  bool IsValid(RenderTextureHandle target) const override;
  TextureHandle RenderTextureColor(RenderTextureHandle target) const override;
  glm::ivec2 TargetSize(RenderTarget target) const override;

  void BeginFrame(int windowWidth, int windowHeight) override;
  void DrawScene(const SceneView& view, std::span<const DrawItem> items,
                 std::span<const Billboard> billboards) override;
  void DrawUi(RenderTarget target, std::span<const UiQuad> quads) override;
  /// Mesh items of `target`'s passes this frame wholly under an opaque plain quad of
  /// `quads` are left out.
  void WillDrawUi(RenderTarget target, std::span<const UiQuad> quads) override;
  void EndFrame() override;
  Image ReadPixels(RenderTarget target) override;
  void KeepNextWindowFrame() override;
  void Finish() override;

  /// True while this frame draws straight into the shown window's framebuffer.
  bool DrawsWindowDirectly() const;

  /// Counts since the last BeginFrame.
  const GlFrameStats& FrameStats() const;

  /// The renderer string of the context ("llvmpipe (LLVM 15.0.6, 256 bits)"), for logs.
  const char* RendererName() const;

 private:
  struct Impl;
  explicit GlRenderBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
