#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>
#include <stb_truetype.h>

#include "engine/platform/Log.h"
#include "engine/render/FontCheck.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct FontFace::Info {
  stbtt_fontinfo font{};
  float emScale = 0;  // font units to ems
  float ascent = 0, descent = 0, lineGap = 0;  // ems
  GlyphOutlines outlines;
  bool kerning = true;  // false when stb's kerning reads would leave the font (CheckKerning)
};

FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::FromMemory(std::vector<uint8_t> bytes, std::string name, std::string& error) {
  std::shared_ptr<FontFace> face(new FontFace());
  face->name_ = std::move(name);
  face->bytes_ = std::move(bytes);
  face->info_ = std::make_unique<Info>();
  const std::vector<uint8_t>& data = face->bytes_;
  // stb_truetype trusts its input's offsets; refuse what is plainly not a font first.
  const int offset = data.size() >= 12 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
  if (offset < 0) {
    error = "not a TrueType font";
    return nullptr;
  }
  if (std::string why = CheckFontTables(data, static_cast<size_t>(offset)); !why.empty()) {
    error = "not a TrueType font: " + why;
    return nullptr;
  }
  if (!stbtt_InitFont(&face->info_->font, data.data(), offset)) {
    error = "not a TrueType font";
    return nullptr;
  }
  Info& info = *face->info_;
  info.outlines = {static_cast<size_t>(info.font.loca), static_cast<size_t>(info.font.glyf),
                   info.font.indexToLocFormat != 0, static_cast<uint32_t>(info.font.numGlyphs)};
  // Kerning is a nicety: a font whose kerning tables lie is drawn without them.
  if (std::string why = CheckKerning(data, static_cast<size_t>(offset)); !why.empty()) {
    Log::Warning(fmt::format("Font '{}': drawn without kerning: {}", face->name_, why));
    info.kerning = false;
  }
  info.emScale = stbtt_ScaleForMappingEmToPixels(&info.font, 1.0f);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&info.font, &a, &d, &g);
  info.ascent = static_cast<float>(a) * info.emScale;
  info.descent = static_cast<float>(d) * info.emScale;
  info.lineGap = static_cast<float>(g) * info.emScale;
  return face;
}

std::string FontFace::CheckOutline(int glyph) const {
  if (glyph < 0) return {};
  std::string why = CheckGlyphOutline(bytes_, info_->outlines, static_cast<uint32_t>(glyph));
  if (!why.empty()) return why;
  // stb sizes a glyph's bitmap by the box in its header and asserts (aborting the game)
  // when the outline it then draws leaves that box; the outline is readable by now.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!stbtt_GetGlyphBox(&info_->font, glyph, &x0, &y0, &x1, &y1)) return {};
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&info_->font, glyph, &vertices);
  auto inside = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
  for (int i = 0; i < count && why.empty(); ++i) {
    const stbtt_vertex& v = vertices[i];
    const bool curve = v.type == STBTT_vcurve || v.type == STBTT_vcubic;
    if (!inside(v.x, v.y) || (curve && !inside(v.cx, v.cy)) || (v.type == STBTT_vcubic && !inside(v.cx1, v.cy1)))
      why = fmt::format("table 'glyf': glyph {}: its outline leaves the box its header gives ({}, {} to {}, {})", glyph,
                        x0, y0, x1, y1);
  }
  stbtt_FreeShape(&info_->font, vertices);
  return why;
}

int FontFace::GlyphIndex(uint32_t codepoint) const {
  // A character map may name glyphs the font does not have; stb would read their
  // metrics from past the end of 'hmtx'. Such a character counts as missing.
  const int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
  return glyph < info_->font.numGlyphs ? glyph : 0;
}

namespace {

constexpr int kBakeSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96};
constexpr uint32_t kReplacement = '?';
constexpr size_t kNone = std::numeric_limits<size_t>::max();
constexpr int kPadding = 1;
constexpr size_t kCopyRows = 64;  // a page's copy in memory grows by this many rows

int BakeIndex(float pixelSize) {
  for (int i = 0; i < static_cast<int>(std::size(kBakeSizes)); ++i)
    if (static_cast<float>(kBakeSizes[i]) >= pixelSize) return i;
  return static_cast<int>(std::size(kBakeSizes)) - 1;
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

// Ideographs and kana: a line may break before or after any of them.
bool IsCjk(uint32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// CJK punctuation and full-width forms: a break may follow them, not precede them.
bool IsCjkPunctuation(uint32_t c) { return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF); }

}  // namespace

struct Font::Impl {
  struct Resolved {
    uint8_t face = 0;
    int glyph = 0;
    float advance = 0;  // ems
  };
  struct Item {
    uint32_t cp = 0;    // '\n' marks a line end
    Resolved r;
  };
  struct Cached {
    int page = -1;                 // -1: no texture (no backend, or nothing to draw)
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // atlas pixels
    float xoff = 0, yoff = 0;      // pixels at the bake size, from the pen on the baseline
    float width = 0, height = 0;   // pixels at the bake size; 0: nothing to draw
  };
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    TextureHandle texture;
    std::vector<Shelf> shelves;
    int nextY = 0;
    uint64_t lastUse = 0;
    std::vector<uint64_t> keys;  // glyphs living here
    // The page's coverage in memory: new glyphs are drawn here and sent to the texture
    // as one block per layout (the union of what changed), not one upload per glyph.
    // Only the rows the shelves reach so far, grown as they are added: most texts fill
    // a fraction of a page.
    std::vector<uint8_t> alpha;
    int dirtyX0 = ATLAS_PAGE_SIZE, dirtyY0 = ATLAS_PAGE_SIZE, dirtyX1 = 0, dirtyY1 = 0;
    bool Dirty() const { return dirtyX0 < dirtyX1 && dirtyY0 < dirtyY1; }
  };
  struct Line {
    size_t begin;
    size_t end;
    float width;  // ems
  };

  std::vector<std::shared_ptr<const FontFace>> faces;  // [0] is the primary
  FallbackSource fallbackSource;
  bool fallbacksLoaded = false;
  RenderBackend* backend = nullptr;
  std::unordered_map<uint32_t, Resolved> resolved;
  std::unordered_map<uint64_t, Cached> glyphs;
  std::vector<Page> pages;
  uint64_t useClock = 0;
  uint64_t generation = 0;
  uint64_t rasterised = 0;
  uint64_t evictions = 0;
  uint64_t uploads = 0;
  std::unordered_set<uint32_t> warned;
  std::unordered_set<uint64_t> unreadable;  // (face, glyph) said once
  bool warnedFull = false;

  // Scratch, reused between calls so steady-state layout does not allocate.
  std::vector<uint32_t> codepoints;
  std::vector<Item> items;
  std::vector<Line> lines;
  std::vector<uint8_t> block;  // a page's changed rows, packed for upload

  const FontFace::Info& Primary() const { return *faces[0]->info_; }

  Resolved Find(uint32_t cp) {
    for (size_t f = 0; f < faces.size(); ++f) {
      const int glyph = faces[f]->GlyphIndex(cp);
      if (glyph == 0) continue;
      const FontFace::Info& info = *faces[f]->info_;
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info.font, glyph, &advance, &bearing);
      return {static_cast<uint8_t>(f), glyph, static_cast<float>(advance) * info.emScale};
    }
    return {0, 0, 0};
  }

  Resolved Resolve(uint32_t cp) {
    if (auto it = resolved.find(cp); it != resolved.end()) return it->second;
    Resolved r = Find(cp);
    if (r.glyph == 0 && !fallbacksLoaded) {
      fallbacksLoaded = true;
      if (fallbackSource)
        for (auto& face : fallbackSource())
          if (face && faces.size() < 255) faces.push_back(std::move(face));
      r = Find(cp);
    }
    if (r.glyph == 0 && cp != ' ') {
      if (warned.insert(cp).second)
        Log::Warning(fmt::format("Font '{}': no glyph for U+{:04X} in it or its fallbacks, drawn as '?'",
                                 faces[0]->Name(), cp));
      r = Find(kReplacement);
    }
    resolved.emplace(cp, r);
    return r;
  }

  void Prepare(std::string_view text) {
    DecodeUtf8(text, codepoints);
    items.clear();
    for (uint32_t cp : codepoints) {
      if (cp == '\r') continue;
      if (cp == '\n') {
        items.push_back({'\n', {}});
        continue;
      }
      if (cp == '\t') cp = ' ';
      items.push_back({cp, Resolve(cp)});
    }
  }

  float Kern(const Item& a, const Item& b) const {
    if (a.r.face != b.r.face) return 0;
    const FontFace::Info& info = *faces[a.r.face]->info_;
    if (!info.kerning) return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&info.font, a.r.glyph, b.r.glyph)) * info.emScale;
  }

  static bool IsSpace(const Item& i) { return i.cp == ' '; }
  bool BreakBefore(size_t i) const {
    const uint32_t prev = items[i - 1].cp, cur = items[i].cp;
    if (IsCjkPunctuation(cur)) return false;
    return IsCjk(cur) || IsCjk(prev) || IsCjkPunctuation(prev);
  }

  // Width in ems of items [begin, end) without trailing spaces.
  float RangeWidth(size_t begin, size_t end) const {
    while (end > begin && IsSpace(items[end - 1])) --end;
    float w = 0;
    for (size_t i = begin; i < end; ++i) {
      w += items[i].r.advance;
      if (i + 1 < end) w += Kern(items[i], items[i + 1]);
    }
    return w;
  }

  // Splits the prepared text into lines; maxWidth in ems, <= 0 for no wrapping.
  void BreakLines(float maxWidth) {
    lines.clear();
    if (items.empty()) return;
    size_t begin = 0;
    size_t breakAt = kNone;  // where the current line could end
    bool breakAtSpace = false;
    float pen = 0;
    const float limit = maxWidth * 1.0001f;
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      if (it.cp == '\n') {
        lines.push_back({begin, i, RangeWidth(begin, i)});
        begin = i + 1;
        pen = 0;
        breakAt = kNone;
        continue;
      }
      float advance = it.r.advance + (i > begin ? Kern(items[i - 1], it) : 0);
      // Ideographs may break right before themselves, the glyph that overflows included.
      if (i > begin && !IsSpace(it) && BreakBefore(i)) {
        breakAt = i;
        breakAtSpace = false;
      }
      if (maxWidth > 0 && !IsSpace(it) && i > begin && pen + advance > limit) {
        if (breakAt != kNone && breakAt > begin) {
          lines.push_back({begin, breakAt, RangeWidth(begin, breakAt)});
          begin = breakAt + (breakAtSpace ? 1 : 0);
          while (begin < i && IsSpace(items[begin])) ++begin;
        } else {
          // A word wider than the line: break inside it rather than run off the edge.
          lines.push_back({begin, i, RangeWidth(begin, i)});
          begin = i;
        }
        breakAt = kNone;
        pen = begin < i ? RangeWidth(begin, i) : 0;
        advance = it.r.advance + (i > begin ? Kern(items[i - 1], it) : 0);
      }
      if (IsSpace(it)) {
        breakAt = i;
        breakAtSpace = true;
      }
      pen += advance;
    }
    lines.push_back({begin, items.size(), RangeWidth(begin, items.size())});
  }

  float BlockHeight(float pixelSize, float lineSpacing) const {
    if (lines.empty()) return 0;
    const FontFace::Info& p = Primary();
    const float lineHeight = (p.ascent - p.descent + p.lineGap) * lineSpacing;
    return (static_cast<float>(lines.size() - 1) * lineHeight + (p.ascent - p.descent)) * pixelSize;
  }

  // ---- the atlas ----

  static uint64_t Key(const Resolved& r, int bake) {
    return (static_cast<uint64_t>(r.face) << 40) | (static_cast<uint64_t>(bake) << 32) | static_cast<uint32_t>(r.glyph);
  }

  Page* NewPage() {
    if (pages.size() >= static_cast<size_t>(MAX_PAGES)) return nullptr;
    TextureHandle texture = backend->CreateTexture(
        ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, std::vector<uint8_t>(size_t{ATLAS_PAGE_SIZE} * ATLAS_PAGE_SIZE, 0),
        {true, false, TextureFormat::Coverage8});
    if (!backend->IsValid(texture)) return nullptr;
    pages.push_back({texture, {}, 0, 0, {}, {}});
    return &pages.back();
  }

  // Makes the page's copy reach `rows` rows, in steps of kCopyRows (each step copies the
  // rows so far once; a doubling vector would end up holding the whole page).
  static void CopyReaches(Page& p, int rows) {
    const size_t have = p.alpha.size() / ATLAS_PAGE_SIZE;
    if (static_cast<size_t>(rows) <= have) return;
    const size_t want = std::min<size_t>((static_cast<size_t>(rows) + kCopyRows - 1) / kCopyRows * kCopyRows,
                                         ATLAS_PAGE_SIZE);
    std::vector<uint8_t> grown;
    grown.reserve(want * ATLAS_PAGE_SIZE);
    grown.assign(p.alpha.begin(), p.alpha.end());
    grown.resize(want * ATLAS_PAGE_SIZE, 0);
    p.alpha = std::move(grown);
  }

  // Empties the least recently used page that the layout in progress has not used.
  Page* Evict() {
    Page* victim = nullptr;
    for (Page& p : pages)
      if (p.lastUse < useClock && (!victim || p.lastUse < victim->lastUse)) victim = &p;
    if (!victim) return nullptr;
    for (uint64_t key : victim->keys) glyphs.erase(key);
    victim->keys.clear();
    victim->shelves.clear();
    victim->nextY = 0;
    // The texture keeps the old glyphs until new ones are written over them; every block
    // sent from here on comes from the copy grown again from zeros, padding included.
    std::vector<uint8_t>().swap(victim->alpha);
    ++evictions;
    ++generation;
    return victim;
  }

  static bool Place(Page& p, int w, int h, int& x, int& y) {
    for (Shelf& s : p.shelves) {
      if (h <= s.height && h * 4 >= s.height * 3 - 4 && s.x + w <= ATLAS_PAGE_SIZE) {
        x = s.x;
        y = s.y;
        s.x += w;
        return true;
      }
    }
    if (p.nextY + h > ATLAS_PAGE_SIZE || w > ATLAS_PAGE_SIZE) return false;
    p.shelves.push_back({p.nextY, h, w});
    x = 0;
    y = p.nextY;
    p.nextY += h;
    return true;
  }

  // Finds room for a w x h block: the newest page first, then a new page, then an emptied one.
  int Allocate(int w, int h, int& x, int& y) {
    if (!pages.empty() && Place(pages.back(), w, h, x, y)) return static_cast<int>(pages.size()) - 1;
    for (size_t i = 0; i + 1 < pages.size(); ++i)
      if (Place(pages[i], w, h, x, y)) return static_cast<int>(i);
    if (Page* p = NewPage(); p && Place(*p, w, h, x, y)) return static_cast<int>(pages.size()) - 1;
    if (Page* p = Evict(); p && Place(*p, w, h, x, y)) return static_cast<int>(p - pages.data());
    return -1;
  }

  const Cached* Glyph(const Resolved& r, int bakeIndex) {
    const uint64_t key = Key(r, bakeIndex);
    if (auto it = glyphs.find(key); it != glyphs.end()) {
      if (it->second.page >= 0) pages[static_cast<size_t>(it->second.page)].lastUse = useClock;
      return &it->second;
    }
    const FontFace::Info& info = *faces[r.face]->info_;
    const float scale = info.emScale * static_cast<float>(kBakeSizes[bakeIndex]);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info.font, r.glyph, scale, scale, &x0, &y0, &x1, &y1);
    Cached c;
    c.xoff = static_cast<float>(x0);
    c.yoff = static_cast<float>(y0);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0 && Readable(r)) {
      c.width = static_cast<float>(w);
      c.height = static_cast<float>(h);
      if (backend && !Rasterise(info, r.glyph, scale, w, h, key, c)) return nullptr;
    }
    return &glyphs.emplace(key, c).first->second;
  }

  // stb reads an outline unchecked when it draws it: one that reads outside the font
  // is not drawn (its box stays empty), and said once per glyph.
  bool Readable(const Resolved& r) {
    const std::string why = faces[r.face]->CheckOutline(r.glyph);
    if (why.empty()) return true;
    if (unreadable.insert((uint64_t{r.face} << 32) | static_cast<uint32_t>(r.glyph)).second)
      Log::Error(fmt::format("Font '{}': glyph {} is not drawn: {}", faces[r.face]->Name(), r.glyph, why));
    return false;
  }

  bool Rasterise(const FontFace::Info& info, int glyph, float scale, int w, int h, uint64_t key, Cached& c) {
    const int bw = w + 2 * kPadding, bh = h + 2 * kPadding;
    int x = 0, y = 0;
    const int page = Allocate(bw, bh, x, y);
    if (page < 0) {
      if (!warnedFull) {
        warnedFull = true;
        Log::Warning(fmt::format("Font '{}': one text needs more glyphs than the atlas holds ({} pages of {}x{}); "
                                 "the rest is not drawn",
                                 faces[0]->Name(), MAX_PAGES, ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE));
      }
      return false;
    }
    Page& p = pages[static_cast<size_t>(page)];
    CopyReaches(p, y + bh);
    // The block (glyph and its zero padding) was emptied with its page or never used.
    stbtt_MakeGlyphBitmap(&info.font, p.alpha.data() + (y + kPadding) * ATLAS_PAGE_SIZE + x + kPadding, w, h,
                          ATLAS_PAGE_SIZE, scale, scale, glyph);
    p.dirtyX0 = std::min(p.dirtyX0, x);
    p.dirtyY0 = std::min(p.dirtyY0, y);
    p.dirtyX1 = std::max(p.dirtyX1, x + bw);
    p.dirtyY1 = std::max(p.dirtyY1, y + bh);
    p.keys.push_back(key);
    p.lastUse = useClock;
    ++rasterised;
    c.page = page;
    c.x0 = static_cast<float>(x + kPadding);
    c.y0 = static_cast<float>(y + kPadding);
    c.x1 = c.x0 + static_cast<float>(w);
    c.y1 = c.y0 + static_cast<float>(h);
    return true;
  }

  // Sends each page's changed block to its texture: one upload per page that changed.
  void Flush() {
    if (!backend) return;
    for (Page& p : pages) {
      if (!p.Dirty()) continue;
      const int w = p.dirtyX1 - p.dirtyX0, h = p.dirtyY1 - p.dirtyY0;
      block.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      for (int row = p.dirtyY0; row < p.dirtyY1; ++row) {
        const uint8_t* in = p.alpha.data() + static_cast<size_t>(row) * ATLAS_PAGE_SIZE + p.dirtyX0;
        std::copy(in, in + w, block.data() + static_cast<size_t>(row - p.dirtyY0) * static_cast<size_t>(w));
      }
      backend->UpdateTexture(p.texture, p.dirtyX0, p.dirtyY0, w, h, block);
      ++uploads;
      p.dirtyX0 = p.dirtyY0 = ATLAS_PAGE_SIZE;
      p.dirtyX1 = p.dirtyY1 = 0;
    }
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Font::~Font() {
  if (impl_->backend)
    for (auto& p : impl_->pages) impl_->backend->DestroyTexture(p.texture);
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

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, const std::string& name, RenderBackend* backend) {
  std::string error;
  auto face = FontFace::FromMemory(std::move(ttf), name, error);
  if (!face) {
    Log::Error(fmt::format("Font '{}': {}", name, error));
    return nullptr;
  }
  return FromFace(std::move(face), backend);
}

std::unique_ptr<Font> Font::FromFace(std::shared_ptr<const FontFace> primary, RenderBackend* backend,
                                     FallbackSource fallbacks) {
  if (!primary) return nullptr;
  // The space and the replacement mark must exist: layout leans on both.
  if (primary->GlyphIndex(kReplacement) == 0) {
    Log::Error(fmt::format("Font '{}': has no '?' glyph", primary->Name()));
    return nullptr;
  }
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&primary->info_->font, primary->GlyphIndex(' '), &advance, &bearing);
  if (primary->GlyphIndex(' ') == 0 && advance == 0) {
    Log::Error(fmt::format("Font '{}': has no space character", primary->Name()));
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->faces.push_back(std::move(primary));
  impl->fallbackSource = std::move(fallbacks);
  impl->backend = backend;
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const std::string& Font::Name() const { return impl_->faces[0]->Name(); }

int Font::BakeSizeFor(float pixelSize) { return kBakeSizes[BakeIndex(pixelSize)]; }

uint64_t Font::Generation() const { return impl_->generation; }

Font::AtlasStats Font::Stats() const {
  AtlasStats s;
  s.pages = impl_->pages.size();
  s.glyphs = impl_->glyphs.size();
  s.rasterised = impl_->rasterised;
  s.evictions = impl_->evictions;
  s.uploads = impl_->uploads;
  for (const Impl::Page& p : impl_->pages) s.copyBytes += p.alpha.capacity();
  s.textureBytes = s.pages * ATLAS_PAGE_SIZE * ATLAS_PAGE_SIZE;
  return s;
}

size_t Font::AtlasCount() const { return impl_->pages.size(); }

float Font::LineHeight(float pixelSize) const {
  const FontFace::Info& p = impl_->Primary();
  return (p.ascent - p.descent + p.lineGap) * pixelSize;
}

float Font::Ascent(float pixelSize) const { return impl_->Primary().ascent * pixelSize; }

bool Font::HasGlyph(uint32_t codepoint) {
  Impl::Resolved r = impl_->Resolve(codepoint);
  return r.glyph != 0 && (impl_->faces[r.face]->GlyphIndex(codepoint) == r.glyph);
}

glm::vec2 Font::Measure(std::string_view text, float pixelSize, float wrapWidth, float lineSpacing) {
  Impl& m = *impl_;
  if (!(pixelSize > 0)) return {0, 0};
  m.Prepare(text);
  m.BreakLines(wrapWidth > 0 ? wrapWidth / pixelSize : 0);
  float widest = 0;
  for (const auto& line : m.lines) widest = std::max(widest, line.width);
  return {widest * pixelSize, m.BlockHeight(pixelSize, lineSpacing)};
}

float Font::FitSize(std::string_view text, const PixelRect& rect, bool wrap, float minSize, float maxSize,
                    float lineSpacing) {
  for (float size = std::floor(maxSize); size > minSize; size -= 1) {
    glm::vec2 m = Measure(text, size, wrap ? rect.width : 0, lineSpacing);
    if (m.x <= rect.width && m.y <= rect.height) return size;
  }
  return minSize;
}

void Font::Layout(std::string_view text, const PixelRect& rect, const TextStyle& style, std::vector<UiQuad>& out) {
  Impl& m = *impl_;
  const float size = style.pixelSize;
  if (!(size > 0) || text.empty()) return;
  ++m.useClock;
  m.Prepare(text);
  m.BreakLines(style.wrap && rect.width > 0 ? rect.width / size : 0);

  const int bakeIndex = BakeIndex(size);
  const float glyphScale = size / static_cast<float>(kBakeSizes[bakeIndex]);
  const auto column = static_cast<int>(style.anchor) % 3;
  const auto row = static_cast<int>(style.anchor) / 3;
  const FontFace::Info& primary = m.Primary();
  const float blockHeight = m.BlockHeight(size, style.lineSpacing);
  float top = rect.y;
  if (row == 1) top += (rect.height - blockHeight) / 2;
  if (row == 2) top += rect.height - blockHeight;
  const float lineStep = (primary.ascent - primary.descent + primary.lineGap) * style.lineSpacing * size;
  constexpr float inv = 1.0f / static_cast<float>(ATLAS_PAGE_SIZE);

  for (size_t l = 0; l < m.lines.size(); ++l) {
    const Impl::Line& line = m.lines[l];
    const float width = line.width * size;
    float x = rect.x;
    if (column == 1) x += (rect.width - width) / 2;
    if (column == 2) x += rect.width - width;
    // Whole-pixel pen starts keep text crisp when drawn at its bake size.
    const float baseline = std::round(top + primary.ascent * size + static_cast<float>(l) * lineStep);
    float pen = std::round(x);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Impl::Item& item = m.items[i];
      if (i > line.begin) pen += m.Kern(m.items[i - 1], item) * size;
      const Impl::Cached* g = item.cp == ' ' ? nullptr : m.Glyph(item.r, bakeIndex);
      if (g && g->width > 0) {
        UiQuad q;
        const float gx = std::round(pen + g->xoff * glyphScale);
        const float gy = baseline + std::round(g->yoff * glyphScale);
        q.rect = {gx, gy, g->width * glyphScale, g->height * glyphScale};
        q.color = style.color;
        if (g->page >= 0) {
          q.uv = {g->x0 * inv, g->y0 * inv, g->x1 * inv, g->y1 * inv};
          q.texture = m.pages[static_cast<size_t>(g->page)].texture;
        }
        out.push_back(q);
      }
      pen += item.r.advance * size;
    }
  }
  m.Flush();
}

size_t Font::Warm(std::string_view text, float pixelSize) {
  Impl& m = *impl_;
  if (!(pixelSize > 0) || text.empty() || !m.backend) return 0;
  ++m.useClock;
  m.Prepare(text);
  const uint64_t before = m.rasterised;
  const int bakeIndex = BakeIndex(pixelSize);
  for (const Impl::Item& item : m.items)
    if (item.cp != ' ' && item.cp != '\n') m.Glyph(item.r, bakeIndex);
  m.Flush();
  return static_cast<size_t>(m.rasterised - before);
}

std::vector<UiQuad> Font::Layout(std::string_view text, const PixelRect& rect, const TextStyle& style) {
  std::vector<UiQuad> out;
  Layout(text, rect, style, out);
  return out;
}

std::vector<UiQuad> Font::Layout(std::string_view text, float pixelSize, const PixelRect& rect, TextAnchor anchor,
                                 bool wrap, Color color) {
  TextStyle style;
  style.pixelSize = pixelSize;
  style.anchor = anchor;
  style.wrap = wrap;
  style.color = color;
  return Layout(text, rect, style);
}

}  // namespace engine
