#pragma once
// TrueType text laid out into UI quads.
//
// A FontFace is one font file's bytes, parsed once and shared: the asset keeps it and
// every Font made from it (one per renderer, one for layout without a renderer)
// points at the same bytes.
//
// A Font draws from a primary face and, for the code points the primary lacks, from
// fallback faces (a CJK font, say), asked for only when the first such code point
// shows up. Glyphs are rasterised on demand, the first time a (face, glyph, size
// bucket) is drawn, into atlas pages of ATLAS_PAGE_SIZE x ATLAS_PAGE_SIZE. At most MAX_PAGES
// pages exist per Font; when they are full the least recently used page is emptied
// and reused (its glyphs are rasterised again when next drawn), so the atlas never
// holds more than MAX_PAGES * ATLAS_PAGE_SIZE^2 one-byte texels (ATLAS_BYTE_LIMIT, 2 MiB)
// in its renderer: pages are coverage textures, sampled as white at the glyph's alpha.
// A page used by the layout in progress is never emptied; a single text that needs
// more than the whole atlas draws what fits and warns. Each emptying bumps
// Generation(), so callers that keep quads know to lay out again.
//
// Code points that no face has are drawn as the primary's '?' (warned once each).
// Lines break at '\n', at spaces and, for Chinese and Japanese text, between
// any two ideographs or kana. No shaping: scripts that need it (Arabic, the Indic
// scripts) and right-to-left text come out as isolated glyphs left to right.
//
// Sizes are em sizes in pixels. A Font keeps a pointer to the backend its pages live
// in; the backend must outlive it. Without a backend the font measures and lays out
// from glyph boxes alone (nothing is rasterised) and its quads name no texture.
// New glyphs are drawn into a copy of their page in memory and sent to the texture as
// one block per changed page at the end of a layout, not one upload per glyph.
// Not thread-safe: layout reuses scratch buffers; laying out text whose glyphs are
// all cached allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/UiQuad.h"

namespace engine {

class RenderBackend;

/// Where text sits in its rectangle, by row (upper/middle/lower) and column.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
  float pixelSize = 32;
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool wrap = false;       // break lines on spaces (and inside words longer than a line) to fit the width
  Color color{1, 1, 1, 1};
  float lineSpacing = 1;   // multiplies the font's line height
};

class FontFace {
 public:
  /// nullptr and `error` when the bytes are not a font stb_truetype can read.
  static std::shared_ptr<const FontFace> FromMemory(std::vector<uint8_t> bytes, std::string name, std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Name() const { return name_; }
  /// The glyph of a code point; 0 when the face has none.
  int GlyphIndex(uint32_t codepoint) const;
  /// The size of the file in memory (its one copy).
  size_t ByteSize() const { return bytes_.size(); }
  /// Empty when the glyph's outline reads inside the font, else what is wrong with it
  /// (CheckGlyphOutline). Fonts check each glyph when they first draw it: a glyph that
  /// fails is not drawn, and said so once.
  std::string CheckOutline(int glyph) const;

 private:
  friend class Font;
  FontFace() = default;
  struct Info;
  std::string name_;
  std::vector<uint8_t> bytes_;
  std::unique_ptr<Info> info_;
};

class Font {
 public:
  // Not PAGE_SIZE: a C library may define that as a macro (emscripten's limits.h does).
  static constexpr int ATLAS_PAGE_SIZE = 512;
  static constexpr int MAX_PAGES = 8;
  static constexpr size_t ATLAS_BYTE_LIMIT = size_t{MAX_PAGES} * ATLAS_PAGE_SIZE * ATLAS_PAGE_SIZE;

  /// The fallback faces, in the order they are tried; asked for once, at the first
  /// code point the primary lacks.
  using FallbackSource = std::function<std::vector<std::shared_ptr<const FontFace>>()>;

  /// Reads a .ttf file; nullptr (and a logged error naming the path) when it cannot.
  static std::unique_ptr<Font> Load(const std::string& path, RenderBackend* backend = nullptr);
  /// `name` names the font in log messages.
  static std::unique_ptr<Font> FromMemory(std::vector<uint8_t> ttf, const std::string& name,
                                          RenderBackend* backend = nullptr);
  /// Over a face already loaded (shared, not copied). Null face: nullptr.
  static std::unique_ptr<Font> FromFace(std::shared_ptr<const FontFace> primary, RenderBackend* backend = nullptr,
                                        FallbackSource fallbacks = {});
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const;

  /// Quads of `text` (UTF-8) laid out in `rect`, appended to `out`. Lines break at '\n'
  /// and, with wrap, where the width runs out. Text may overflow the rect; clip it with the
  /// quads' clip rect if it must not.
  void Layout(std::string_view text, const PixelRect& rect, const TextStyle& style,
              std::vector<UiQuad>& out);
  std::vector<UiQuad> Layout(std::string_view text, const PixelRect& rect, const TextStyle& style);
  std::vector<UiQuad> Layout(std::string_view text, float pixelSize, const PixelRect& rect,
                             TextAnchor anchor, bool wrap, Color color = {1, 1, 1, 1});

  /// Rasterises the glyphs `text` needs at `pixelSize` now, drawing nothing: a screen
  /// whose texts were warmed while it loaded draws its first frame from the atlas.
  /// Returns the number of glyphs rasterised.
  size_t Warm(std::string_view text, float pixelSize);

  /// Width of the widest line and height of the block (first ascent to last descent).
  /// wrapWidth <= 0: no wrapping. Empty text measures (0, 0).
  glm::vec2 Measure(std::string_view text, float pixelSize, float wrapWidth = 0,
                    float lineSpacing = 1);
  /// The largest whole size in [minSize, maxSize] at which the text fits the rect
  /// (wrapping to its width when `wrap`); minSize when none does.
  float FitSize(std::string_view text, const PixelRect& rect, bool wrap, float minSize,
                float maxSize, float lineSpacing = 1);

  /// Distance between baselines, and the ascent above the baseline, at a size (the
  /// primary face's).
  float LineHeight(float pixelSize) const;
  float Ascent(float pixelSize) const;
  /// True when the primary face or a fallback has a glyph for the code point.
  bool HasGlyph(uint32_t codepoint);

  /// The size glyphs of a requested size are rasterised at.
  static int BakeSizeFor(float pixelSize);
  /// Changes whenever a page is emptied for reuse (quads laid out before may be stale).
  uint64_t Generation() const;

  struct AtlasStats {
    size_t pages = 0;          // pages in the backend now
    size_t glyphs = 0;         // glyphs cached now
    uint64_t rasterised = 0;   // glyphs rasterised so far
    uint64_t evictions = 0;    // pages emptied for reuse so far
    size_t textureBytes = 0;   // bytes of the pages in the backend (one a texel)
    uint64_t uploads = 0;      // blocks sent to the pages' textures so far (one per changed page per layout)
    size_t copyBytes = 0;      // bytes of the pages' copies in memory (the rows their glyphs reach)
  };
  AtlasStats Stats() const;
  /// The number of pages made so far.
  size_t AtlasCount() const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
