#pragma once
// A backend that keeps every resource and records every draw, but draws nothing:
// headless runs and tests. ReadPixels gives an image of the target's size filled with
// the colour the target was last cleared to (transparent black before any clear).
#include <vector>

#include "engine/render/HandlePool.h"
#include "engine/render/RenderBackend.h"

namespace engine {

/// What was submitted; the backend keeps one for the frame in progress or last ended,
/// and one for all frames.
struct NullRenderCounts {
  int frames = 0;          // EndFrame calls
  int scenePasses = 0;     // DrawScene calls
  int uiPasses = 0;        // DrawUi calls
  int drawItems = 0;       // items whose mesh resolved
  int billboards = 0;
  int uiQuads = 0;
  int skippedItems = 0;    // items naming a missing mesh or texture, or a missing target
};

class NullRenderBackend final : public RenderBackend {
 public:
  const char* Name() const override { return "null"; }

  MeshHandle CreateMesh(const MeshData& mesh) override;
  void DestroyMesh(MeshHandle mesh) override;
  bool IsValid(MeshHandle mesh) const override { return meshes_.Get(mesh.id) != nullptr; }

  TextureHandle CreateTexture(int width, int height, std::span<const uint8_t> pixels,
                              const TextureOptions& options = {}) override;
  void UpdateTexture(TextureHandle texture, int x, int y, int w, int h, std::span<const uint8_t> pixels) override;
  /// Blocks written by UpdateTexture so far (tests count uploads).
  size_t TextureUpdates() const { return textureUpdates_; }
  void DestroyTexture(TextureHandle texture) override;
  bool IsValid(TextureHandle texture) const override { return textures_.Get(texture.id) != nullptr; }

  RenderTextureHandle CreateRenderTexture(int width, int height) override;
  void DestroyRenderTexture(RenderTextureHandle target) override;
  bool IsValid(RenderTextureHandle target) const override { return targets_.Get(target.id) != nullptr; }
  TextureHandle RenderTextureColor(RenderTextureHandle target) const override;
  glm::ivec2 TargetSize(RenderTarget target) const override;

  void BeginFrame(int windowWidth, int windowHeight) override;
  void DrawScene(const SceneView& view, std::span<const DrawItem> items,
                 std::span<const Billboard> billboards) override;
  void DrawUi(RenderTarget target, std::span<const UiQuad> quads) override;
  void EndFrame() override;
  Image ReadPixels(RenderTarget target) override;

  const NullRenderCounts& FrameCounts() const { return frame_; }
  const NullRenderCounts& TotalCounts() const { return total_; }
  size_t MeshCount() const { return meshes_.Size(); }
  size_t TextureCount() const { return textures_.Size(); }
  size_t RenderTextureCount() const { return targets_.Size(); }
  /// The last 3D pass's view, for tests of what cameras submit.
  const SceneView& LastView() const { return lastView_; }

 private:
  size_t textureUpdates_ = 0;
  struct Mesh {
    size_t vertices = 0;
    size_t indices = 0;
  };
  struct Texture {
    int width = 0;
    int height = 0;
    bool ownedByTarget = false;
    TextureFormat format = TextureFormat::Rgba8;
  };
  struct Target {
    int width = 0;
    int height = 0;
    TextureHandle color;
    Color lastClear{0, 0, 0, 0};
  };

  Color* ClearColorOf(RenderTarget target);
  void Count(int NullRenderCounts::*field, int amount);
  void SkipOnce(uint32_t id, const char* what);

  HandlePool<Mesh> meshes_;
  HandlePool<Texture> textures_;
  HandlePool<Target> targets_;
  glm::ivec2 windowSize_{0, 0};
  Color windowClear_{0, 0, 0, 0};
  SceneView lastView_;
  NullRenderCounts frame_;
  NullRenderCounts total_;
  std::vector<uint64_t> reported_;
};

}  // namespace engine
