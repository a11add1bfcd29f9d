/*
 * Implements the render backend without drawing, keeping only sizes, formats and clear colours in
 * handle pools. The create calls check their input and return a default handle on failure. The
 * draw calls look up the handles they are given and tally each result through Count, or through
 * SkipOnce when something is missing. ReadPixels needs no drawn pixels, since it builds its image
 * from the target's size and last clear colour.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace engine {

MeshHandle NullRenderBackend::CreateMesh(const MeshData& mesh) {
  if (std::string problem = mesh.Validate(); !problem.empty()) {
    Log::Error(fmt::format("CreateMesh: {}", problem));
    return {};
  }
  // Only the two counts are stored, so the caller's mesh data is not needed afterwards.
  return {meshes_.Insert({mesh.positions.size(), mesh.indices.size()})};
}

void NullRenderBackend::DestroyMesh(MeshHandle mesh) { meshes_.Remove(mesh.id); }

TextureHandle NullRenderBackend::CreateTexture(int width, int height, std::span<const uint8_t> pixels,
                                               const TextureOptions& options) {
  // The signs are tested before the casts, which would turn a negative size into a huge one. The
  // byte count must match exactly: 4x2 at 4 bytes a texel needs 32.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * TexelBytes(options.format)) {
    Log::Error(fmt::format("CreateTexture: {} bytes do not make a {}x{} image of {} bytes a texel", pixels.size(),
                           width, height, TexelBytes(options.format)));
    return {};
  }
  return {textures_.Insert({width, height, false, options.format})};
}

void NullRenderBackend::UpdateTexture(TextureHandle texture, int x, int y, int w, int h,
                                      std::span<const uint8_t> pixels) {
  const Texture* t = textures_.Get(texture.id);
  // An unknown handle is ignored without a log entry, unlike a block that does not fit.
  if (!t) return;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t->width || y + h > t->height ||
      pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * TexelBytes(t->format)) {
    Log::Error(fmt::format("UpdateTexture: a {}x{} block at ({}, {}) with {} bytes does not fit a {}x{} texture", w, h,
                           x, y, pixels.size(), t->width, t->height));
    return;
  }
  // The pixels are dropped; just the number of accepted blocks is kept.
  ++textureUpdates_;
}

void NullRenderBackend::DestroyTexture(TextureHandle texture) {
  const Texture* t = textures_.Get(texture.id);
  // Removing the colour texture alone would leave its target naming a texture that no longer
  // exists.
  if (t && t->ownedByTarget) {
    Log::Error("DestroyTexture: that texture belongs to a render texture; destroy the render texture");
    return;
  }
  textures_.Remove(texture.id);
}

RenderTextureHandle NullRenderBackend::CreateRenderTexture(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error(fmt::format("CreateRenderTexture: {}x{} is not a size", width, height));
    return {};
  }
  // The colour buffer is an ordinary entry in textures_, so draws can use it as a texture and
  // TextureCount includes it.
  TextureHandle color{textures_.Insert({width, height, true})};
  return {targets_.Insert({width, height, color, Color(0, 0, 0, 0)})};
}

void NullRenderBackend::DestroyRenderTexture(RenderTextureHandle target) {
  Target removed;
  // Remove hands back the entry it took out, which is how the colour texture's handle is still
  // known here.
  if (targets_.Remove(target.id, &removed)) textures_.Remove(removed.color.id);
}

TextureHandle NullRenderBackend::RenderTextureColor(RenderTextureHandle target) const {
  const Target* t = targets_.Get(target.id);
  return t ? t->color : TextureHandle{};
}

glm::ivec2 NullRenderBackend::TargetSize(RenderTarget target) const {
  if (target.IsWindow()) return windowSize_;
  const Target* t = targets_.Get(target.texture.id);
  return t ? glm::ivec2(t->width, t->height) : glm::ivec2(0, 0);
}

void NullRenderBackend::BeginFrame(int windowWidth, int windowHeight) {
  windowSize_ = {std::max(windowWidth, 0), std::max(windowHeight, 0)};
  // Frame counts are reset here and not in EndFrame, so they stay readable after the frame ends.
  // The totals and the list of reported handles carry on.
  frame_ = {};
}

// Also serves as the draw calls' test that a target exists: the window always has a clear colour,
// and null means an unknown render texture.
Color* NullRenderBackend::ClearColorOf(RenderTarget target) {
  if (target.IsWindow()) return &windowClear_;
  Target* t = targets_.Get(target.texture.id);
  return t ? &t->lastClear : nullptr;
}

// The member pointer picks the counter, which keeps the frame and total counts in step.
void NullRenderBackend::Count(int NullRenderCounts::*field, int amount) {
  frame_.*field += amount;
  total_.*field += amount;
}

// Counts every skip but logs just the first for each kind and handle. The kind enters the key by
// its first letter, so "mesh", "texture" and "render texture" stay apart; another kind would need
// a different initial.
void NullRenderBackend::SkipOnce(uint32_t id, const char* what) {
  Count(&NullRenderCounts::skippedItems, 1);
  // Meshes and textures live in separate pools, so the kind is part of the key.
  uint64_t key = (static_cast<uint64_t>(what[0]) << 32) | id;
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  Log::Error(fmt::format("Render: skipped a draw of a missing {} (handle {})", what, id));
}

void NullRenderBackend::DrawScene(const SceneView& view, std::span<const DrawItem> items,
                                  std::span<const Billboard> billboards) {
  Color* clear = ClearColorOf(view.target);
  // A missing target counts as one skipped item however many draws were passed, and leaves
  // lastView_ and the pass count alone.
  if (!clear) {
    SkipOnce(view.target.texture.id, "render texture");
    return;
  }
  // A clear covering only part of the target (a viewport) is not what ReadPixels
  // reports; the whole-target clear is, which is what screenshots and previews use.
  if (view.clearColor) *clear = *view.clearColor;
  lastView_ = view;
  Count(&NullRenderCounts::scenePasses, 1);
  for (const DrawItem& item : items) {
    // The mesh is tested first, so an item missing both mesh and texture counts as one skip. An
    // item with no texture set is valid.
    if (!IsValid(item.mesh)) {
      SkipOnce(item.mesh.id, "mesh");
    } else if (item.texture && !IsValid(item.texture)) {
      SkipOnce(item.texture.id, "texture");
    } else {
      Count(&NullRenderCounts::drawItems, 1);
    }
  }
  Count(&NullRenderCounts::billboards, static_cast<int>(billboards.size()));
}

void NullRenderBackend::DrawUi(RenderTarget target, std::span<const UiQuad> quads) {
  if (!ClearColorOf(target)) {
    SkipOnce(target.texture.id, "render texture");
    return;
  }
  Count(&NullRenderCounts::uiPasses, 1);
  for (const UiQuad& quad : quads) {
    if (quad.texture && !IsValid(quad.texture))
      SkipOnce(quad.texture.id, "texture");
    else
      Count(&NullRenderCounts::uiQuads, 1);
  }
}

void NullRenderBackend::EndFrame() { Count(&NullRenderCounts::frames, 1); }

Image NullRenderBackend::ReadPixels(RenderTarget target) {
  const Color* clear = ClearColorOf(target);
  // A missing target gives an empty image, with no log entry.
  if (!clear) return {};
  glm::ivec2 size = TargetSize(target);
  return Image(size.x, size.y, *clear);
}

}  // namespace engine
