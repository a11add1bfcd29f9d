/*
 * Forwards the backend calls to a wrapped null backend, which issues the handles and decides which
 * are valid, and keeps copies of what passes through. Scene passes and UI quads build up between
 * one BeginFrame and the next, so a test reads them after the frame has ended. Texture contents
 * follow a separate path: they are mirrored on creation, patched on update, dropped on
 * destruction, and carry over from frame to frame.
 */
#pragma once
// A render backend for tests of what the engine submits: it keeps resources like the
// null backend (which it wraps) and records each pass of the last frame in order —
// the scene passes' views and lists, and the UI quads.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/render/NullRenderBackend.h"

namespace palvo_test {

class RecordingRenderBackend final : public engine::RenderBackend {
 public:
  // Holds its own copies of the lists, because the spans given to DrawScene need not outlive that
  // call.
  struct ScenePass {
    engine::SceneView view;
    std::vector<engine::DrawItem> items;
    std::vector<engine::Billboard> billboards;
  };

  const char* Name() const override { return "recording"; }
  engine::MeshHandle CreateMesh(const engine::MeshData& mesh) override { return inner.CreateMesh(mesh); }
  void DestroyMesh(engine::MeshHandle mesh) override { inner.DestroyMesh(mesh); }
  bool IsValid(engine::MeshHandle mesh) const override { return inner.IsValid(mesh); }
  engine::TextureHandle CreateTexture(int width, int height, std::span<const uint8_t> pixels,
                                      const engine::TextureOptions& options = {}) override {
    engine::TextureHandle made = inner.CreateTexture(width, height, pixels, options);
    // A refused creation leaves no entry, so the mirror starts only from textures the wrapped
    // backend accepted.
    if (inner.IsValid(made))
      texels[made.id] = {width, engine::TexelBytes(options.format), {pixels.begin(), pixels.end()}};
    return made;
  }
  void UpdateTexture(engine::TextureHandle texture, int x, int y, int w, int h,
                     std::span<const uint8_t> pixels) override {
    // The update returns nothing, so acceptance is read from the wrapped backend's counter: if it
    // has not moved, the mirror must stay as it was.
    const size_t before = inner.TextureUpdates();
    inner.UpdateTexture(texture, x, y, w, h, pixels);
    if (inner.TextureUpdates() == before) return;  // refused
    Texels& t = texels[texture.id];
    const size_t row = static_cast<size_t>(w) * t.bytes;
    // Source rows are tightly packed while destination rows are a full texture width apart. With
    // width 8, 4 bytes a texel, x = 2, y = 1 and w = 3, row 0 copies 12 bytes to offset (1 * 8 +
    // 2) * 4 = 40, and row 1 to offset 72.
    for (int r = 0; r < h; ++r)
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(r * row), row,
                  t.data.begin() + static_cast<std::ptrdiff_t>(((y + r) * t.width + x) * static_cast<int>(t.bytes)));
  }
  void DestroyTexture(engine::TextureHandle texture) override {
    texels.erase(texture.id);
    inner.DestroyTexture(texture);
  }
  bool IsValid(engine::TextureHandle texture) const override { return inner.IsValid(texture); }
  engine::RenderTextureHandle CreateRenderTexture(int width, int height) override {
    return inner.CreateRenderTexture(width, height);
  }
  void DestroyRenderTexture(engine::RenderTextureHandle target) override { inner.DestroyRenderTexture(target); }
  bool IsValid(engine::RenderTextureHandle target) const override { return inner.IsValid(target); }
  engine::TextureHandle RenderTextureColor(engine::RenderTextureHandle target) const override {
    return inner.RenderTextureColor(target);
  }
  glm::ivec2 TargetSize(engine::RenderTarget target) const override { return inner.TargetSize(target); }

  void BeginFrame(int w, int h) override {
    // Clearing here rather than in EndFrame keeps the finished frame readable until the next one
    // begins.
    passes.clear();
    ui.clear();
    inner.BeginFrame(w, h);
  }
  void DrawScene(const engine::SceneView& view, std::span<const engine::DrawItem> items,
                 std::span<const engine::Billboard> billboards) override {
    passes.push_back({view, {items.begin(), items.end()}, {billboards.begin(), billboards.end()}});
    inner.DrawScene(view, items, billboards);
  }
  void DrawUi(engine::RenderTarget target, std::span<const engine::UiQuad> quads) override {
    // Quads from successive calls are joined in submission order; the target is passed on but not
    // recorded, so the list cannot tell which target a quad went to.
    ui.insert(ui.end(), quads.begin(), quads.end());
    inner.DrawUi(target, quads);
  }
  void EndFrame() override { inner.EndFrame(); }
  engine::Image ReadPixels(engine::RenderTarget target) override { return inner.ReadPixels(target); }

  // What each texture holds now, as made and written.
  struct Texels {
    // Texels per row, needed to find a row's offset in data.
    int width = 0;
    size_t bytes = 4;  // a texel
    std::vector<uint8_t> data;
  };
  // Keyed by handle id. CreateRenderTexture adds no entry here, and BeginFrame leaves the map
  // alone.
  std::unordered_map<uint32_t, Texels> texels;

  engine::NullRenderBackend inner;
  std::vector<ScenePass> passes;   // the last frame's scene passes, in order
  std::vector<engine::UiQuad> ui;  // the last frame's UI quads
};

}  // namespace palvo_test
