#pragma once
// A TrueType font laid out into UI quads. Glyphs are baked into atlas textures, one per
// size bucket (see BakeSizeFor) on first use; a quad drawn at another size scales its
// bucket's glyphs. Baked: printable ASCII, Latin-1, Latin Extended-A, Cyrillic, general
// punctuation (dashes, quotes, ellipsis) and the euro, ruble and trade mark signs; any
// other character is drawn as '?' (warned once per character).
//
// Sizes are em sizes in pixels, as font sizes usually are. A Font keeps a pointer to
// the backend its atlases live in; the backend must outlive it. Without a backend the
// font still measures and lays out, and its quads name no texture.
// Not thread-safe: layout reuses scratch buffers.
#include <cstdint>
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

class Font {
 public:
  /// Reads a .ttf file; nullptr (and a logged error naming the path) when it cannot.
  static std::unique_ptr<Font> Load(const std::string& path, RenderBackend* backend = nullptr);
  /// `name` names the font in log messages.
  static std::unique_ptr<Font> FromMemory(std::vector<uint8_t> ttf, const std::string& name,
                                          RenderBackend* backend = nullptr);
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

  /// Width of the widest line and height of the block (first ascent to last descent).
  /// wrapWidth <= 0: no wrapping. Empty text measures (0, 0).
  glm::vec2 Measure(std::string_view text, float pixelSize, float wrapWidth = 0,
                    float lineSpacing = 1);
  /// The largest whole size in [minSize, maxSize] at which the text fits the rect
  /// (wrapping to its width when `wrap`); minSize when none does.
  float FitSize(std::string_view text, const PixelRect& rect, bool wrap, float minSize,
                float maxSize, float lineSpacing = 1);

  /// Distance between baselines, and the ascent above the baseline, at a size.
  float LineHeight(float pixelSize) const;
  float Ascent(float pixelSize) const;
  /// True when the character is baked and the font has a glyph for it.
  bool HasGlyph(uint32_t codepoint) const;

  /// The atlas size a requested size is drawn from.
  static int BakeSizeFor(float pixelSize);
  /// The atlas texture of a size bucket (baked on demand); none without a backend.
  TextureHandle AtlasTexture(float pixelSize);
  /// The number of atlases baked so far.
  size_t AtlasCount() const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
