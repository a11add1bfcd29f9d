#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include <fmt/format.h>
#include <stb_truetype.h>

#include "engine/platform/Log.h"
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {

struct CodepointRange {
  uint32_t first;
  uint32_t count;
};

// What every atlas holds: enough for the game's Latin and Cyrillic localisations.
constexpr std::array<CodepointRange, 7> kRanges{{
    {0x20, 0x5F},    // printable ASCII
    {0xA0, 0xE0},    // Latin-1 Supplement and Latin Extended-A
    {0x400, 0x60},   // Cyrillic
    {0x2010, 0x18},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},     // euro
    {0x20BD, 1},     // ruble
    {0x2122, 1},     // trade mark
}};

constexpr std::array<int, 10> kBakeSizes{12, 16, 20, 24, 32, 40, 48, 64, 80, 96};

constexpr uint32_t kReplacement = '?';
constexpr size_t kNoSlot = std::numeric_limits<size_t>::max();

size_t SlotOf(uint32_t codepoint) {
  size_t offset = 0;
  for (const CodepointRange& r : kRanges) {
    if (codepoint >= r.first && codepoint < r.first + r.count) return offset + (codepoint - r.first);
    offset += r.count;
  }
  return kNoSlot;
}

constexpr size_t TotalSlots() {
  size_t n = 0;
  for (const CodepointRange& r : kRanges) n += r.count;
  return n;
}

// Decodes UTF-8; malformed sequences become U+FFFD each, so broken text still shows up.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1Fu; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0Fu; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07u; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    if (i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

}  // namespace

struct Font::Impl {
  struct Glyph {
    int index = 0;        // glyph index in the font; 0 = the font lacks it
    float advance = 0;    // font units
  };
  struct Atlas {
    int bakeSize = 0;
    int width = 0;
    int height = 0;
    std::vector<stbtt_packedchar> chars;  // one per slot
    TextureHandle texture;
  };
  struct Line {
    size_t begin;
    size_t end;
    float width;
  };

  std::string name;
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  RenderBackend* backend = nullptr;
  float ascent = 0, descent = 0, lineGap = 0;  // font units
  std::vector<Glyph> glyphs;                   // one per slot
  std::vector<Atlas> atlases;
  std::vector<uint32_t> warned;

  // Scratch, reused between calls so steady-state layout does not allocate.
  std::vector<uint32_t> codepoints;
  std::vector<size_t> slots;
  std::vector<Line> lines;

  float Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }

  size_t Resolve(uint32_t cp) {
    size_t slot = SlotOf(cp);
    if (slot != kNoSlot && glyphs[slot].index != 0) return slot;
    if (std::find(warned.begin(), warned.end(), cp) == warned.end()) {
      warned.push_back(cp);
      Log::Warning(fmt::format("Font '{}': no glyph for U+{:04X}, drawn as '?'", name, cp));
    }
    return SlotOf(kReplacement);
  }

  // Codepoints to glyph slots; '\n' stays as kNoSlot to mark line ends, '\r' is dropped,
  // tabs become spaces.
  void Prepare(std::string_view text) {
    DecodeUtf8(text, codepoints);
    slots.clear();
    for (uint32_t cp : codepoints) {
      if (cp == '\r') continue;
      if (cp == '\n') { slots.push_back(kNoSlot); continue; }
      if (cp == '\t') cp = ' ';
      slots.push_back(Resolve(cp));
    }
  }

  float Kern(size_t a, size_t b) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&info, glyphs[a].index, glyphs[b].index));
  }

  bool IsSpace(size_t slot) const { return slot == SlotOf(' '); }

  // Width in font units of slots [begin, end) without trailing spaces.
  float RangeWidth(size_t begin, size_t end) const {
    while (end > begin && IsSpace(slots[end - 1])) --end;
    float w = 0;
    for (size_t i = begin; i < end; ++i) {
      w += glyphs[slots[i]].advance;
      if (i + 1 < end) w += Kern(slots[i], slots[i + 1]);
    }
    return w;
  }

  // Splits the prepared text into lines; maxWidth in font units, <= 0 for no wrapping.
  void BreakLines(float maxWidth) {
    lines.clear();
    if (slots.empty()) return;
    size_t begin = 0;
    size_t lastSpace = kNoSlot;
    float pen = 0;
    const float limit = maxWidth * 1.0001f;
    for (size_t i = 0; i < slots.size(); ++i) {
      size_t s = slots[i];
      if (s == kNoSlot) {
        lines.push_back({begin, i, RangeWidth(begin, i)});
        begin = i + 1;
        pen = 0;
        lastSpace = kNoSlot;
        continue;
      }
      float advance = glyphs[s].advance + (i > begin ? Kern(slots[i - 1], s) : 0);
      if (maxWidth > 0 && !IsSpace(s) && i > begin && pen + advance > limit) {
        if (lastSpace != kNoSlot) {
          lines.push_back({begin, lastSpace, RangeWidth(begin, lastSpace)});
          begin = lastSpace + 1;
          while (begin < i && IsSpace(slots[begin])) ++begin;
        } else {
          // A word wider than the line: break inside it rather than run off the edge.
          lines.push_back({begin, i, RangeWidth(begin, i)});
          begin = i;
        }
        lastSpace = kNoSlot;
        pen = begin < i ? RangeWidth(begin, i) : 0;
        advance = glyphs[s].advance + (i > begin ? Kern(slots[i - 1], s) : 0);
      }
      if (IsSpace(s)) lastSpace = i;
      pen += advance;
    }
    lines.push_back({begin, slots.size(), RangeWidth(begin, slots.size())});
  }

  float BlockHeight(float scale, float lineSpacing) const {
    if (lines.empty()) return 0;
    float lineHeight = (ascent - descent + lineGap) * lineSpacing;
    return (static_cast<float>(lines.size() - 1) * lineHeight + (ascent - descent)) * scale;
  }

  Atlas* AtlasFor(float pixelSize) {
    int bake = BakeSizeFor(pixelSize);
    for (Atlas& a : atlases)
      if (a.bakeSize == bake) return &a;
    return Bake(bake);
  }

  Atlas* Bake(int bakeSize) {
    Atlas atlas;
    atlas.bakeSize = bakeSize;
    atlas.chars.resize(TotalSlots());
    std::vector<stbtt_pack_range> ranges;
    size_t offset = 0;
    for (const CodepointRange& r : kRanges) {
      stbtt_pack_range pr{};
      pr.font_size = STBTT_POINT_SIZE(static_cast<float>(bakeSize));
      pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
      pr.num_chars = static_cast<int>(r.count);
      pr.chardata_for_range = atlas.chars.data() + offset;
      ranges.push_back(pr);
      offset += r.count;
    }
    std::vector<uint8_t> alpha;
    bool packed = false;
    // Smallest of a few power-of-two shapes that holds every glyph.
    for (int side = 256; side <= 4096 && !packed; side *= 2) {
      for (int h : {side / 2, side}) {
        alpha.assign(static_cast<size_t>(side) * static_cast<size_t>(h), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), side, h, 0, 2, nullptr)) continue;
        int ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) {
          atlas.width = side;
          atlas.height = h;
          packed = true;
          break;
        }
      }
    }
    if (!packed) {
      Log::Error(fmt::format("Font '{}': glyphs at size {} do not fit a 4096 atlas", name, bakeSize));
      return nullptr;
    }
    if (backend) {
      std::vector<uint8_t> rgba(alpha.size() * 4, 255);
      for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
      atlas.texture = backend->CreateTexture(atlas.width, atlas.height, rgba, {true, false});
    }
    atlases.push_back(std::move(atlas));
    return &atlases.back();
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Font::~Font() {
  if (impl_->backend)
    for (auto& a : impl_->atlases) impl_->backend->DestroyTexture(a.texture);
}

std::unique_ptr<Font> Font::Load(const std::string& path, RenderBackend* backend) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(fmt::format("Font '{}': cannot open the file", path));
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromMemory(std::move(bytes), path, backend);
}

namespace {
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}
uint16_t Be16(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>((d[at] << 8) | d[at + 1]); }

// stb_truetype reads wherever the font's table directory points: check that
// every table lies inside the file and that the ones it reads at fixed offsets
// are long enough. Empty when the font is sound, else what is wrong.
std::string CheckFontTables(const std::vector<uint8_t>& d, size_t start) {
  if (start + 12 > d.size()) return "the file ends inside its table directory";
  const size_t numTables = Be16(d, start + 4);
  if (start + 12 + 16 * numTables > d.size()) return "the file ends inside its table directory";
  struct Need {
    const char* tag;
    uint64_t minLength;
    bool found = false;
  };
  Need needs[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 0}, {"maxp", 6}};
  bool outlines = false;
  for (size_t i = 0; i < numTables; ++i) {
    const size_t rec = start + 12 + 16 * i;
    const std::string tag(reinterpret_cast<const char*>(&d[rec]), 4);
    const uint64_t offset = Be32(d, rec + 8), length = Be32(d, rec + 12);
    if (offset + length > d.size())
      return fmt::format("table '{}' runs past the end of the file ({} of {} bytes)", tag, offset + length, d.size());
    for (Need& n : needs)
      if (tag == n.tag) {
        if (length < n.minLength) return fmt::format("table '{}' is too short", tag);
        n.found = true;
        if (tag == "cmap") {
          // The encoding records stb walks to pick its character map.
          const uint64_t subtables = Be16(d, static_cast<size_t>(offset) + 2);
          if (4 + 8 * subtables > length) return "table 'cmap' is too short";
          for (uint64_t k = 0; k < subtables; ++k) {
            const uint64_t sub = Be32(d, static_cast<size_t>(offset + 4 + 8 * k + 4));
            if (sub + 8 > length) return "table 'cmap' points outside itself";
          }
        }
      }
    if (tag == "glyf" || tag == "CFF ") outlines = true;
  }
  for (const Need& n : needs)
    if (!n.found) return fmt::format("table '{}' is missing", n.tag);
  if (!outlines) return "it has no glyph outlines";
  return {};
}
}  // namespace

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, const std::string& name,
                                       RenderBackend* backend) {
  auto impl = std::make_unique<Impl>();
  impl->name = name;
  impl->data = std::move(ttf);
  impl->backend = backend;
  // stb_truetype trusts its input's offsets; refuse what is plainly not a font first.
  int offset = impl->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl->data.data(), 0) : -1;
  if (offset < 0) {
    Log::Error(fmt::format("Font '{}': not a TrueType font", name));
    return nullptr;
  }
  if (std::string why = CheckFontTables(impl->data, static_cast<size_t>(offset)); !why.empty()) {
    Log::Error(fmt::format("Font '{}': not a TrueType font: {}", name, why));
    return nullptr;
  }
  if (!stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    Log::Error(fmt::format("Font '{}': not a TrueType font", name));
    return nullptr;
  }
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl->info, &a, &d, &g);
  impl->ascent = static_cast<float>(a);
  impl->descent = static_cast<float>(d);
  impl->lineGap = static_cast<float>(g);
  impl->glyphs.resize(TotalSlots());
  size_t slot = 0;
  for (const CodepointRange& r : kRanges) {
    for (uint32_t cp = r.first; cp < r.first + r.count; ++cp, ++slot) {
      Impl::Glyph& glyph = impl->glyphs[slot];
      glyph.index = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(cp));
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&impl->info, glyph.index, &advance, &bearing);
      glyph.advance = static_cast<float>(advance);
    }
  }
  // The space and the replacement mark must exist: layout leans on both.
  if (impl->glyphs[SlotOf(' ')].index == 0 && impl->glyphs[SlotOf(' ')].advance == 0) {
    Log::Error(fmt::format("Font '{}': has no space character", name));
    return nullptr;
  }
  if (impl->glyphs[SlotOf(kReplacement)].index == 0) {
    Log::Error(fmt::format("Font '{}': has no '?' glyph", name));
    return nullptr;
  }
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const std::string& Font::Name() const { return impl_->name; }

int Font::BakeSizeFor(float pixelSize) {
  for (int s : kBakeSizes)
    if (static_cast<float>(s) >= pixelSize) return s;
  return kBakeSizes.back();
}

TextureHandle Font::AtlasTexture(float pixelSize) {
  Impl::Atlas* atlas = impl_->AtlasFor(pixelSize);
  return atlas ? atlas->texture : TextureHandle{};
}

size_t Font::AtlasCount() const { return impl_->atlases.size(); }

float Font::LineHeight(float pixelSize) const {
  return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(pixelSize);
}

float Font::Ascent(float pixelSize) const { return impl_->ascent * impl_->Scale(pixelSize); }

bool Font::HasGlyph(uint32_t codepoint) const {
  size_t slot = SlotOf(codepoint);
  return slot != kNoSlot && impl_->glyphs[slot].index != 0;
}

glm::vec2 Font::Measure(std::string_view text, float pixelSize, float wrapWidth, float lineSpacing) {
  Impl& m = *impl_;
  float scale = m.Scale(pixelSize);
  if (scale <= 0) return {0, 0};
  m.Prepare(text);
  m.BreakLines(wrapWidth > 0 ? wrapWidth / scale : 0);
  float widest = 0;
  for (const auto& line : m.lines) widest = std::max(widest, line.width);
  return {widest * scale, m.BlockHeight(scale, lineSpacing)};
}

float Font::FitSize(std::string_view text, const PixelRect& rect, bool wrap, float minSize,
                    float maxSize, float lineSpacing) {
  for (float size = std::floor(maxSize); size > minSize; size -= 1) {
    glm::vec2 m = Measure(text, size, wrap ? rect.width : 0, lineSpacing);
    if (m.x <= rect.width && m.y <= rect.height) return size;
  }
  return minSize;
}

void Font::Layout(std::string_view text, const PixelRect& rect, const TextStyle& style,
                  std::vector<UiQuad>& out) {
  Impl& m = *impl_;
  float scale = m.Scale(style.pixelSize);
  if (scale <= 0 || text.empty()) return;
  Impl::Atlas* atlas = m.AtlasFor(style.pixelSize);
  if (!atlas) return;
  m.Prepare(text);
  m.BreakLines(style.wrap && rect.width > 0 ? rect.width / scale : 0);

  auto column = static_cast<int>(style.anchor) % 3;
  auto row = static_cast<int>(style.anchor) / 3;
  float blockHeight = m.BlockHeight(scale, style.lineSpacing);
  float top = rect.y;
  if (row == 1) top += (rect.height - blockHeight) / 2;
  if (row == 2) top += rect.height - blockHeight;
  float lineStep = (m.ascent - m.descent + m.lineGap) * style.lineSpacing * scale;
  float glyphScale = style.pixelSize / static_cast<float>(atlas->bakeSize);
  float invW = 1.0f / static_cast<float>(atlas->width);
  float invH = 1.0f / static_cast<float>(atlas->height);

  for (size_t l = 0; l < m.lines.size(); ++l) {
    const Impl::Line& line = m.lines[l];
    float width = line.width * scale;
    float x = rect.x;
    if (column == 1) x += (rect.width - width) / 2;
    if (column == 2) x += rect.width - width;
    // Whole-pixel pen starts keep text crisp when drawn at its bake size.
    float baseline = std::round(top + m.ascent * scale + static_cast<float>(l) * lineStep);
    float pen = std::round(x);
    for (size_t i = line.begin; i < line.end; ++i) {
      size_t s = m.slots[i];
      if (i > line.begin) pen += m.Kern(m.slots[i - 1], s) * scale;
      const stbtt_packedchar& pc = atlas->chars[s];
      if (pc.x1 > pc.x0 && pc.y1 > pc.y0) {
        UiQuad q;
        float gx = std::round(pen + pc.xoff * glyphScale);
        float gy = baseline + std::round(pc.yoff * glyphScale);
        q.rect = {gx, gy, (pc.xoff2 - pc.xoff) * glyphScale, (pc.yoff2 - pc.yoff) * glyphScale};
        q.uv = {pc.x0 * invW, pc.y0 * invH, pc.x1 * invW, pc.y1 * invH};
        q.color = style.color;
        q.texture = atlas->texture;
        out.push_back(q);
      }
      pen += m.glyphs[s].advance * scale;
    }
  }
}

std::vector<UiQuad> Font::Layout(std::string_view text, const PixelRect& rect, const TextStyle& style) {
  std::vector<UiQuad> out;
  Layout(text, rect, style, out);
  return out;
}

std::vector<UiQuad> Font::Layout(std::string_view text, float pixelSize, const PixelRect& rect,
                                 TextAnchor anchor, bool wrap, Color color) {
  TextStyle style;
  style.pixelSize = pixelSize;
  style.anchor = anchor;
  style.wrap = wrap;
  style.color = color;
  return Layout(text, rect, style);
}

}  // namespace engine
