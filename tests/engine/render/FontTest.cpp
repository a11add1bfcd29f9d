#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontCheck.h"
#include "engine/render/NullRenderBackend.h"
#include "support/RecordingRenderBackend.h"

namespace engine {
namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetCurrent(&log_);
    font_ = Font::Load(PALVO_ASSETS_DIR "/fonts/DejaVuSans.ttf", &backend_);
    ASSERT_TRUE(font_);
  }
  void TearDown() override {
    font_.reset();
    Log::SetCurrent(nullptr);
  }

  // The union of the quads' rects.
  static PixelRect Bounds(const std::vector<UiQuad>& quads) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const UiQuad& q : quads) {
      x0 = std::min(x0, q.rect.x);
      y0 = std::min(y0, q.rect.y);
      x1 = std::max(x1, q.rect.Right());
      y1 = std::max(y1, q.rect.Bottom());
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  Log log_;
  NullRenderBackend backend_;
  std::unique_ptr<Font> font_;
};

TEST_F(FontTest, WrappingBreaksAtSpacesAndInsideLongWords) {
  const float size = 32;
  float twoWords = font_->Measure("hello world", size).x;
  PixelRect rect{0, 0, twoWords + 2, 500};
  auto quads = font_->Layout("hello world again", size, rect, TextAnchor::UpperLeft, true);
  ASSERT_EQ(quads.size(), 15u);  // one per letter; spaces draw nothing
  // "hello world" on the first line, "again" on the next, starting at the left again.
  float firstLine = quads[0].rect.y, secondLine = quads[10].rect.y;
  EXPECT_LT(quads[9].rect.y, firstLine + size);
  EXPECT_GT(secondLine, firstLine + font_->LineHeight(size) * 0.5f);
  EXPECT_LT(quads[10].rect.x, quads[1].rect.x);
  EXPECT_FLOAT_EQ(font_->Measure("hello world again", size, rect.width).y,
                  font_->Measure("hello world\nagain", size).y);

  // Without wrap the same text stays on one line.
  auto oneLine = font_->Layout("hello world again", size, rect, TextAnchor::UpperLeft, false);
  EXPECT_FLOAT_EQ(oneLine.back().rect.Bottom() - oneLine.front().rect.Bottom(), 0);

  // A word wider than the rect breaks where the width runs out, not past the edge.
  PixelRect narrow{0, 0, 60, 500};
  auto broken = font_->Layout("abcdefghijklmnop", size, narrow, TextAnchor::UpperLeft, true);
  EXPECT_LE(Bounds(broken).Right(), narrow.Right() + 2);
  EXPECT_GT(Bounds(broken).height, font_->LineHeight(size) * 2);
}

TEST_F(FontTest, AnchorsPlaceTheBlockInTheRect) {
  const PixelRect rect{100, 50, 400, 300};
  const float size = 40;
  glm::vec2 block = font_->Measure("Hi there", size);
  struct Case {
    TextAnchor anchor;
    int column, row;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
      {TextAnchor::UpperRight, 2, 0}, {TextAnchor::LowerLeft, 0, 2},    {TextAnchor::MiddleLeft, 0, 1},
  };
  PixelRect reference = Bounds(font_->Layout("Hi there", size, rect, TextAnchor::UpperLeft, false));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    PixelRect ink = Bounds(font_->Layout("Hi there", size, rect, c.anchor, false));
    // Each step right or down moves the block by half the free space (whole pixels).
    EXPECT_NEAR(ink.x - reference.x, static_cast<float>(c.column) * (rect.width - block.x) / 2, 1.01f);
    EXPECT_NEAR(ink.y - reference.y, static_cast<float>(c.row) * (rect.height - block.y) / 2, 1.01f);
  }
  // Centred ink sits in the middle, give or take the glyphs' side bearings.
  PixelRect centred = Bounds(font_->Layout("Hi there", size, rect, TextAnchor::MiddleCenter, false));
  EXPECT_NEAR(centred.x + centred.width / 2, rect.x + rect.width / 2, 3);
  // Upper: the capitals start below the rect's top, within the ascent.
  EXPECT_GE(reference.y, rect.y);
  EXPECT_LT(reference.y, rect.y + font_->Ascent(size));
}

TEST_F(FontTest, MeasureScalesWithSizeAndIgnoresTrailingSpaces) {
  EXPECT_EQ(font_->Measure("", 32), glm::vec2(0, 0));
  glm::vec2 small = font_->Measure("Hello", 20), big = font_->Measure("Hello", 40);
  EXPECT_NEAR(big.x, small.x * 2, small.x * 0.01f);
  EXPECT_NEAR(big.y, small.y * 2, small.y * 0.01f);
  EXPECT_FLOAT_EQ(font_->Measure("Hello   ", 20).x, small.x);
  EXPECT_NEAR(font_->Measure("Hello\nHello", 20).y, small.y + font_->LineHeight(20), 0.01f);
  EXPECT_NEAR(font_->Measure("Hello\nHello", 20, 0, 1.5f).y, small.y + font_->LineHeight(20) * 1.5f, 0.01f);
}

TEST_F(FontTest, FitSizeFindsTheLargestSizeThatFits) {
  const PixelRect rect{0, 0, 200, 60};
  const char* text = "Tap to continue playing";
  float size = font_->FitSize(text, rect, true, 8, 80);
  ASSERT_GT(size, 8);
  ASSERT_LT(size, 80);
  glm::vec2 fits = font_->Measure(text, size, rect.width);
  EXPECT_LE(fits.x, rect.width);
  EXPECT_LE(fits.y, rect.height);
  EXPECT_GT(font_->Measure(text, size + 1, rect.width).y, rect.height);
}

// The shipped CJK font, once per process (4 MB; the test suite reuses it).
std::shared_ptr<const FontFace> CjkFace() {
  static std::shared_ptr<const FontFace> face = [] {
    std::ifstream in(PALVO_ASSETS_DIR "/fonts/DroidSansFallbackFull.ttf", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return FontFace::FromMemory(std::move(bytes), "DroidSansFallbackFull", error);
  }();
  return face;
}

std::unique_ptr<Font> WithFallback(const Font& like, RenderBackend* backend, int* asked = nullptr) {
  std::ifstream in(PALVO_ASSETS_DIR "/fonts/DejaVuSans.ttf", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto primary = FontFace::FromMemory(std::move(bytes), like.Name(), error);
  return Font::FromFace(primary, backend, [asked] {
    if (asked) ++*asked;
    return std::vector<std::shared_ptr<const FontFace>>{CjkFace()};
  });
}

TEST_F(FontTest, CodePointsThePrimaryLacksComeFromTheFallbackAndTheRestBecomeQuestionMarks) {
  int asked = 0;
  auto font = WithFallback(*font_, &backend_, &asked);
  ASSERT_TRUE(font);
  auto latin = font->Layout("Жук é", 24, {0, 0, 300, 50}, TextAnchor::UpperLeft, false);
  EXPECT_EQ(latin.size(), 4u);
  EXPECT_EQ(asked, 0) << "fallbacks load only when a code point needs one";
  auto cjk = font->Layout("日本語 中文", 24, {0, 0, 300, 50}, TextAnchor::UpperLeft, false);
  EXPECT_EQ(cjk.size(), 5u);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(font->HasGlyph(0x65E5));   // 日
  EXPECT_FALSE(font_->HasGlyph(0x65E5)) << "the primary alone has none";
  for (const UiQuad& q : cjk) EXPECT_TRUE(backend_.IsValid(q.texture));

  auto question = font->Layout("?", 24, {0, 0, 300, 50}, TextAnchor::UpperLeft, false);
  // A private-use code point no font has.
  for (const char* text : {"\xF4\x8F\xBF\xBD"}) {
    auto quads = font->Layout(text, 24, {0, 0, 300, 50}, TextAnchor::UpperLeft, false);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].uv, question[0].uv);
  }
  font->Layout("\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD", 24, {0, 0, 300, 50}, TextAnchor::UpperLeft, false);
  size_t warnings = 0;
  for (const auto& e : log_.Memory().Entries())
    if (e.text.find("U+10FFFD") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
}

TEST_F(FontTest, CjkTextWrapsBetweenIdeographs) {
  auto font = WithFallback(*font_, nullptr);
  const float size = 32;
  const float four = font->Measure("日本語日", size).x;
  auto quads = font->Layout("日本語日本語日本", size, {0, 0, four + 1, 500}, TextAnchor::UpperLeft, true);
  ASSERT_EQ(quads.size(), 8u);
  EXPECT_EQ(quads[3].rect.y, quads[0].rect.y);
  EXPECT_GT(quads[4].rect.y, quads[0].rect.y) << "the fifth ideograph starts the second line";
  EXPECT_LT(quads[4].rect.x, quads[1].rect.x);
}

TEST_F(FontTest, GlyphsAreRasterisedOnFirstUseOnlyAndFreedWithTheFont) {
  auto quads = font_->Layout("AB A", 30, {0, 0, 200, 100}, TextAnchor::UpperLeft, false);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_TRUE(backend_.IsValid(quads[0].texture));
  EXPECT_EQ(font_->Stats().rasterised, 2u);
  const size_t uploads = backend_.TextureUpdates();
  font_->Layout("BA", 31, {0, 0, 200, 100}, TextAnchor::UpperLeft, false);  // the same size bucket
  EXPECT_EQ(font_->Stats().rasterised, 2u);
  EXPECT_EQ(backend_.TextureUpdates(), uploads);
  font_->Layout("A", 60, {0, 0, 200, 100}, TextAnchor::UpperLeft, false);
  EXPECT_EQ(font_->Stats().rasterised, 3u) << "another bucket is another glyph";
  EXPECT_EQ(font_->AtlasCount(), 1u);
  // Glyphs drawn between buckets are scaled, not clipped: "A" at 30 is 30/32 of "A" at 32.
  auto at32 = font_->Layout("A", 32, {0, 0, 100, 100}, TextAnchor::UpperLeft, false);
  EXPECT_NEAR(quads[0].rect.height, at32[0].rect.height * 30 / 32, 0.01f);
  font_.reset();
  EXPECT_EQ(backend_.TextureCount(), 0u);
}

TEST_F(FontTest, TheAtlasStaysWithinItsBoundByEmptyingTheLeastRecentlyUsedPage) {
  auto font = WithFallback(*font_, &backend_);
  // Thousands of distinct ideographs at the largest size, a line at a time.
  const uint64_t before = font->Generation();
  std::string line;
  std::vector<UiQuad> quads;
  for (uint32_t cp = 0x4E00; cp < 0x4E00 + 1500; ++cp) {
    line += static_cast<char>(0xE0 | (cp >> 12));
    line += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    line += static_cast<char>(0x80 | (cp & 0x3F));
    if (line.size() >= 3 * 20) {
      quads.clear();
      TextStyle style;
      style.pixelSize = 96;
      font->Layout(line, {0, 0, 4000, 200}, style, quads);
      EXPECT_EQ(quads.size(), 20u);
      line.clear();
    }
    ASSERT_LE(font->Stats().pages, static_cast<size_t>(Font::MAX_PAGES));
  }
  const Font::AtlasStats stats = font->Stats();
  EXPECT_LE(stats.textureBytes, Font::ATLAS_BYTE_LIMIT);
  EXPECT_GT(stats.evictions, 0u);
  EXPECT_NE(font->Generation(), before);
  EXPECT_EQ(backend_.TextureCount(), stats.pages);
  // What was emptied comes back when drawn again.
  auto again = font->Layout("一丁", 96, {0, 0, 400, 200}, TextAnchor::UpperLeft, false);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_TRUE(backend_.IsValid(again[0].texture));

  // One text with more glyphs than the whole atlas: what fits is drawn, with a warning.
  std::string huge;
  for (uint32_t cp = 0x6000; cp < 0x6000 + 400; ++cp) {
    huge += static_cast<char>(0xE0 | (cp >> 12));
    huge += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    huge += static_cast<char>(0x80 | (cp & 0x3F));
  }
  auto partial = font->Layout(huge, 96, {0, 0, 100000, 200}, TextAnchor::UpperLeft, false);
  EXPECT_GT(partial.size(), 0u);
  EXPECT_LT(partial.size(), 400u);
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Warning, "more glyphs than the atlas holds"));
}

TEST_F(FontTest, UnreadableFontsAreReportedByName) {
  EXPECT_FALSE(Font::Load("/no/such/font.ttf"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "/no/such/font.ttf"));
  std::vector<uint8_t> junk(1000, 7);
  EXPECT_FALSE(Font::FromMemory(junk, "junk.ttf"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "junk.ttf': not a TrueType font"));
}

TEST_F(FontTest, TruncatedFontIsRefusedBeforeTheRasteriserReadsPastIt) {
  std::ifstream in(PALVO_ASSETS_DIR "/fonts/DejaVuSans.ttf", std::ios::binary);
  std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 4096u);
  // Cut inside the table directory, just after it, and part-way through the file.
  for (size_t keep : {size_t{20}, size_t{400}, whole.size() / 2}) {
    SCOPED_TRACE(keep);
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_FALSE(Font::FromMemory(cut, "cut.ttf"));
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "cut.ttf': not a TrueType font: "));
  }
}


// Where a table starts, from the font's table directory (0 when absent).
size_t TableAt(const std::vector<uint8_t>& d, const char* tag) {
  const size_t count = static_cast<size_t>((d[4] << 8) | d[5]);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* rec = &d[12 + 16 * i];
    if (std::equal(rec, rec + 4, tag))
      return (size_t{rec[8]} << 24) | (size_t{rec[9]} << 16) | (size_t{rec[10]} << 8) | rec[11];
  }
  return 0;
}

TEST_F(FontTest, MetricsThatDoNotCoverTheGlyphsAreRefused) {
  std::ifstream in(PALVO_ASSETS_DIR "/fonts/DejaVuSans.ttf", std::ios::binary);
  const std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t hhea = TableAt(whole, "hhea");
  ASSERT_GT(hhea, 0u);
  // numberOfHMetrics: none at all, and far more than 'hmtx' holds.
  const struct {
    uint16_t metrics;
    const char* why;
  } cases[] = {{0, "table 'hhea' claims no horizontal metrics"}, {0xFFFF, "table 'hmtx' is too short for its metrics"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metrics);
    std::vector<uint8_t> bad = whole;
    bad[hhea + 34] = static_cast<uint8_t>(c.metrics >> 8);
    bad[hhea + 35] = static_cast<uint8_t>(c.metrics & 0xFF);
    EXPECT_FALSE(Font::FromMemory(bad, "metrics.ttf"));
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, std::string("metrics.ttf': not a TrueType font: ") + c.why));
  }
}

TEST_F(FontTest, CharactersMappedToGlyphsTheFontLacksCountAsMissing) {
  // Found by the fuzzer: the character map sends ' ' far past the font's three glyphs,
  // and its advance was read from beyond the end of the file.
  std::ifstream in(PALVO_SOURCE_DIR "/fuzz/regressions/font/cmap_names_glyphs_past_the_last.ttf", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 332u);
  std::string error;
  const auto face = FontFace::FromMemory(bytes, "past.ttf", error);
  ASSERT_TRUE(face) << error;
  EXPECT_EQ(face->GlyphIndex(' '), 0);
  EXPECT_EQ(face->GlyphIndex('?'), 2) << "a glyph it has is still found";
  EXPECT_TRUE(Font::FromMemory(bytes, "past.ttf")) << "the missing space takes the empty glyph's advance";
}

TEST_F(FontTest, CharacterMapsThatReadPastTheirTableAreRefused) {
  // The fuzz seed (a map of three segments at byte 136) with one field changed, and maps
  // the fuzzer found: one segment with search fields that step 24 entries into it, and
  // the seed's map relabelled format 2, on which stb's lookup asserts.
  const struct {
    const char* file;
    size_t at;  // 0: as it is
    uint16_t value;
    const char* why;
  } cases[] = {
      {"/fuzz/corpus/font/tiny.ttf", 144, 0xFFFE, "its segment map's search fields do not match its segments"},
      {"/fuzz/corpus/font/tiny.ttf", 136, 5, "its character map has format 5, which is not read"},
      {"/fuzz/regressions/font/cmap_format_2_aborts_the_reader.ttf", 0, 0,
       "its character map has format 2, which is not read"},
      {"/fuzz/corpus/font/tiny.ttf", 142, 40, "its 20 segments run past the table"},
      {"/fuzz/regressions/font/cmap_search_past_the_segments.ttf", 0, 0,
       "its segment map's search fields do not match its segments"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::ifstream in(std::string(PALVO_SOURCE_DIR) + c.file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 332u);
    if (c.at) {
      bytes[c.at] = static_cast<uint8_t>(c.value >> 8);
      bytes[c.at + 1] = static_cast<uint8_t>(c.value & 0xFF);
    }
    EXPECT_FALSE(Font::FromMemory(bytes, "map.ttf"));
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, std::string("map.ttf': not a TrueType font: table 'cmap': ") + c.why));
  }
}

TEST_F(FontTest, GlyphsOutsideTheOutlineTableAreRefused) {
  // Found by the fuzzer, in a 34-byte 'glyf': 'loca' puts glyph 0 at bytes 0-126, and in
  // the other file it starts at byte 120366 and "ends" before that.
  for (const char* file : {"loca_points_past_glyf.ttf", "loca_goes_backwards.ttf"}) {
    SCOPED_TRACE(file);
    std::ifstream in(std::string(PALVO_SOURCE_DIR "/fuzz/regressions/font/") + file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 332u);
    EXPECT_FALSE(Font::FromMemory(bytes, file));
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, std::string(file) + "': not a TrueType font: table 'loca': glyph 0 lies outside table 'glyf'"));
  }
}

TEST_F(FontTest, FontsWithCffOutlinesAreRefused) {
  // Found by the fuzzer: a 'CFF ' table and no 'glyf'; stb's CFF reader aborted on it.
  std::ifstream in(PALVO_SOURCE_DIR "/fuzz/regressions/font/cff_outlines_abort_the_reader.ttf", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 332u);
  EXPECT_FALSE(Font::FromMemory(bytes, "cff.ttf"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "cff.ttf': not a TrueType font: its outlines are CFF"));
}

// The fuzz seed (3 glyphs: two empty, then '?', a square of 4 points) with its outlines
// replaced: `glyphs` in order, in a long-offset 'loca', with a metric each. Its character
// map sends '?' to glyph 2.
std::vector<uint8_t> TinyWithGlyphs(const std::vector<std::vector<uint8_t>>& glyphs) {
  std::ifstream in(PALVO_SOURCE_DIR "/fuzz/corpus/font/tiny.ttf", std::ios::binary);
  const std::vector<uint8_t> tiny((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto be16 = [](std::vector<uint8_t>& d, size_t at, size_t v) {
    d[at] = static_cast<uint8_t>(v >> 8);
    d[at + 1] = static_cast<uint8_t>(v);
  };
  const auto be32 = [&](std::vector<uint8_t>& d, size_t at, size_t v) {
    be16(d, at, v >> 16);
    be16(d, at + 2, v & 0xFFFF);
  };
  std::vector<uint8_t> glyf, loca(4 * (glyphs.size() + 1)), hmtx(4 * glyphs.size());
  for (size_t g = 0; g < glyphs.size(); ++g) {
    be32(loca, 4 * g, glyf.size());
    glyf.insert(glyf.end(), glyphs[g].begin(), glyphs[g].end());
    if (glyf.size() % 2) glyf.push_back(0);
    be16(hmtx, 4 * g, 500);
  }
  be32(loca, 4 * glyphs.size(), glyf.size());
  const size_t count = static_cast<size_t>((tiny[4] << 8) | tiny[5]);
  std::vector<uint8_t> out(tiny.begin(), tiny.begin() + static_cast<std::ptrdiff_t>(12 + 16 * count));
  for (size_t i = 0; i < count; ++i) {
    const size_t rec = 12 + 16 * i;
    const std::string tag(reinterpret_cast<const char*>(&tiny[rec]), 4);
    const size_t at = (size_t{tiny[rec + 8]} << 24) | (size_t{tiny[rec + 9]} << 16) | (size_t{tiny[rec + 10]} << 8) |
                      tiny[rec + 11];
    const size_t length = (size_t{tiny[rec + 14]} << 8) | tiny[rec + 15];
    std::vector<uint8_t> table(tiny.begin() + static_cast<std::ptrdiff_t>(at),
                               tiny.begin() + static_cast<std::ptrdiff_t>(at + length));
    if (tag == "glyf") table = glyf;
    if (tag == "loca") table = loca;
    if (tag == "hmtx") table = hmtx;
    if (tag == "head") be16(table, 50, 1);                // long offsets
    if (tag == "hhea") be16(table, 34, glyphs.size());    // numberOfHMetrics
    if (tag == "maxp") be16(table, 4, glyphs.size());     // numGlyphs
    be32(out, rec + 8, out.size());
    be32(out, rec + 12, table.size());
    out.insert(out.end(), table.begin(), table.end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

// tiny.ttf's '?': one contour of four points on the curve, x and y two bytes each.
const std::vector<uint8_t> kSquare = {0x00, 0x01, 0x00, 0x64, 0x00, 0x00, 0x01, 0xf4, 0x02, 0x58, 0x00, 0x03,
                                      0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x00, 0x64, 0x01, 0x90, 0x00, 0x00,
                                      0xfe, 0x70, 0x00, 0x00, 0x00, 0x00, 0x02, 0x58, 0x00, 0x00};

// A composite glyph's header and one record per component: its flags (always with
// "offsets are x and y", in bytes) and glyph, the last without "more components".
std::vector<uint8_t> CompositeGlyph(const std::vector<uint16_t>& parts, uint16_t flags = 0x0002) {
  std::vector<uint8_t> g = {0xFF, 0xFF, 0x00, 0x64, 0x00, 0x00, 0x01, 0xF4, 0x02, 0x58};  // the square's box
  for (size_t i = 0; i < parts.size(); ++i) {
    const uint16_t f = static_cast<uint16_t>(flags | (i + 1 < parts.size() ? 0x20 : 0));
    g.insert(g.end(), {static_cast<uint8_t>(f >> 8), static_cast<uint8_t>(f), static_cast<uint8_t>(parts[i] >> 8),
                       static_cast<uint8_t>(parts[i]), 0, 0});
  }
  return g;
}

TEST_F(FontTest, GlyphsWhoseOutlinesReadOutsideTheirRangeAreNotDrawn) {
  // Each case changes glyph 2 ('?'); stb read every one of them without a check: past the
  // glyph or the file, past its own point array, into endless recursion, or it asserted.
  const auto square = [](std::initializer_list<std::pair<size_t, uint8_t>> patch) {
    std::vector<uint8_t> g = kSquare;
    for (auto [at, value] : patch) g[at] = value;
    return g;
  };
  std::vector<uint8_t> flagAtTheEnd = square({{13, 19}});  // the instructions end one byte before the glyph
  flagAtTheEnd.back() = 0x09;                              // and its last byte is a flag that repeats
  const struct {
    std::vector<std::vector<uint8_t>> glyphs;  // glyph 2 and any after it
    const char* why;
  } cases[] = {
      {{square({{11, 0xFF}})}, "glyph 2: the flags of its 256 points run past its outline"},
      {{square({{12, 0x01}, {13, 0x00}})}, "glyph 2: its 256 bytes of instructions run past its outline"},
      {{flagAtTheEnd}, "glyph 2: the flags of its 4 points run past its outline"},
      {{square({{13, 1}})}, "glyph 2: the coordinates of its 4 points run past its outline"},
      {{square({{1, 2}})}, "glyph 2: contour 1 ends at point 0, not after the one before it"},
      {{square({{1, 0x60}})}, "glyph 2: its 96 contour ends run past its outline"},
      {{square({{11, 0}, {14, 0}})}, "glyph 2: its last contour is a single point off the curve"},
      {{CompositeGlyph({1, 7})}, "glyph 2: a component is glyph 7, past the font's 3 glyphs"},
      // stb sizes the bitmap by the header's box and asserts when the outline leaves it.
      {{square({{6, 0x00}, {7, 0x64}})}, "glyph 2: its outline leaves the box its header gives (100, 0 to 100, 600)"},
      {{CompositeGlyph({2})}, "glyph 2: its components nest more than 16 deep"},
      {{CompositeGlyph({1}, 0x0000)}, "glyph 2: a component is placed by matching points, which is not read"},
      {{[] {
         std::vector<uint8_t> g = CompositeGlyph({1, 1});
         g.erase(g.end() - 4, g.end());  // the last record cut short
         return g;
       }()},
       "glyph 2: its components run past its outline"},
      // Eight glyphs deep, each made of the next eight times over: millions of points, or
      // of component records when the last glyph is empty.
      {{CompositeGlyph({3, 3, 3, 3, 3, 3, 3, 3}), CompositeGlyph({4, 4, 4, 4, 4, 4, 4, 4}), CompositeGlyph({5, 5, 5, 5, 5, 5, 5, 5}),
        CompositeGlyph({6, 6, 6, 6, 6, 6, 6, 6}), CompositeGlyph({7, 7, 7, 7, 7, 7, 7, 7}), CompositeGlyph({8, 8, 8, 8, 8, 8, 8, 8}),
        kSquare},
       "its outline adds up to more than 65535 points"},
      {{CompositeGlyph({3, 3, 3, 3, 3, 3, 3, 3}), CompositeGlyph({4, 4, 4, 4, 4, 4, 4, 4}), CompositeGlyph({5, 5, 5, 5, 5, 5, 5, 5}),
        CompositeGlyph({6, 6, 6, 6, 6, 6, 6, 6}), CompositeGlyph({7, 7, 7, 7, 7, 7, 7, 7}), CompositeGlyph({8, 8, 8, 8, 8, 8, 8, 8}),
        CompositeGlyph({1, 1, 1, 1, 1, 1, 1, 1})},
       "its outline names more than 65535 components in all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::vector<uint8_t>> glyphs = {{}, {}};
    glyphs.insert(glyphs.end(), c.glyphs.begin(), c.glyphs.end());
    auto font = Font::FromMemory(TinyWithGlyphs(glyphs), "outline.ttf", &backend_);
    ASSERT_TRUE(font) << "the font opens: its glyphs are checked when they are drawn";
    log_.Memory().Clear();
    font->Layout("?", 24, {0, 0, 300, 50}, TextAnchor::UpperLeft, false);
    font->Layout("??", 60, {0, 0, 300, 100}, TextAnchor::UpperLeft, false);
    EXPECT_EQ(font->Stats().rasterised, 0u);
    EXPECT_TRUE(log_.Memory().Contains(
        LogLevel::Error, std::string("Font 'outline.ttf': glyph 2 is not drawn: table 'glyf': ") + c.why));
    EXPECT_EQ(log_.Memory().Count(), 1u) << "said once, however often and large it is asked for";
  }
  // The font as it was, and a composite made of it, are drawn.
  for (const auto& glyphs : {std::vector<std::vector<uint8_t>>{{}, {}, kSquare},
                             std::vector<std::vector<uint8_t>>{{}, {}, CompositeGlyph({3, 3}), kSquare}}) {
    auto font = Font::FromMemory(TinyWithGlyphs(glyphs), "outline.ttf", &backend_);
    ASSERT_TRUE(font);
    font->Layout("?", 24, {0, 0, 300, 50}, TextAnchor::UpperLeft, false);
    EXPECT_EQ(font->Stats().rasterised, 1u);
  }
}

TEST_F(FontTest, EveryGlyphOfTheShippedFontsPassesTheOutlineCheck) {
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "HangulFallback.ttf", "DroidSansFallbackFull.ttf"}) {
    SCOPED_TRACE(file);
    std::ifstream in(std::string(PALVO_ASSETS_DIR "/fonts/") + file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t maxp = TableAt(bytes, "maxp");
    const int glyphs = (bytes[maxp + 4] << 8) | bytes[maxp + 5];
    std::string error;
    const auto face = FontFace::FromMemory(std::move(bytes), file, error);
    ASSERT_TRUE(face) << error;
    int unreadable = 0;
    for (int g = 0; g < glyphs; ++g)
      if (std::string why = face->CheckOutline(g); !why.empty() && unreadable++ == 0) ADD_FAILURE() << why;
    EXPECT_EQ(unreadable, 0);
    EXPECT_GT(glyphs, 1000);
  }
}

TEST_F(FontTest, FontsWithTwoTablesOfOneNameAreRefused) {
  // stb reads the first of them; the checks would have seen only the last.
  std::ifstream in(PALVO_SOURCE_DIR "/fuzz/corpus/font/tiny.ttf", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::copy_n("loca", 4, &bytes[12 + 16 * 1]);  // the second record, 'glyf'
  EXPECT_FALSE(Font::FromMemory(bytes, "twice.ttf"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "twice.ttf': not a TrueType font: table 'loca' appears twice"));
}

std::vector<uint8_t> ReadFontFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The kerning of a pair of characters, in the font's units: a layout at one pixel per unit.
float KernUnits(Font& font, const char* pair, float unitsPerEm) {
  const char first[] = {pair[0], 0}, second[] = {pair[1], 0};
  return font.Measure(pair, unitsPerEm).x - font.Measure(first, unitsPerEm).x - font.Measure(second, unitsPerEm).x;
}

TEST_F(FontTest, KerningTablesThatReadPastThemselvesLeaveTheFontUnkerned) {
  // The fuzz seeds with kerning (make_tiny_font.py --kern, --gpos: '??' is kerned by -100
  // units), one 16-bit field of the table changed; stb read past the table, and from
  // most of them past the file, for the seed's own pairs of glyphs (shown by stb built
  // with asan, each table alone in its allocation).
  struct Patch {
    size_t at;  // in the table
    uint16_t value;
  };
  const struct {
    const char* seed;
    std::vector<Patch> patches;
    const char* why;
  } cases[] = {
      {"tiny_kern.ttf", {{10, 0xFFFF}}, "table 'kern': its 65535 pairs at byte 18: past the end of the table (36 bytes)"},
      {"tiny_kern.ttf", {{10, 7}}, "table 'kern': its 7 pairs at byte 18: past the end of the table (36 bytes)"},
      {"tiny_gpos.ttf", {{8, 0x1000}}, "table 'GPOS': its lookup list at byte 4096: past the end of the table (104 bytes)"},
      {"tiny_gpos.ttf", {{14, 0x100}}, "table 'GPOS': the offsets of its 256 lookups at byte 16: past the end"},
      {"tiny_gpos.ttf", {{16, 0x200}}, "table 'GPOS': lookup 0 at byte 526: past the end"},
      {"tiny_gpos.ttf", {{22, 0x100}}, "table 'GPOS': lookup 0's 256 subtable offsets at byte 24: past the end"},
      {"tiny_gpos.ttf", {{24, 0x400}}, "table 'GPOS': lookup 0, subtable 0 at byte 1042: past the end"},
      {"tiny_gpos.ttf", {{30, 0x300}}, "table 'GPOS': lookup 0, subtable 0: its coverage at byte 796: past the end"},
      {"tiny_gpos.ttf", {{42, 0x100}}, "table 'GPOS': lookup 0, subtable 0: its coverage's 256 glyphs at byte 44: past the end"},
      {"tiny_gpos.ttf", {{38, 0x100}}, "table 'GPOS': lookup 0, subtable 0: pair set 0 at byte 284: past the end"},
      {"tiny_gpos.ttf", {{46, 0x100}}, "table 'GPOS': lookup 0, subtable 0: pair set 0's 256 pairs at byte 48: past the end"},
      // Subtable 0 given subtable 1's coverage (ranges), whose range starts at index 256:
      // stb reads that glyph's pair set offset before comparing it with the count.
      {"tiny_gpos.ttf", {{30, 48}, {84, 0x100}},
       "table 'GPOS': lookup 0, subtable 0: the pair set offsets of its 257 covered glyphs at byte 38: past the end"},
      {"tiny_gpos.ttf", {{78, 0x100}}, "table 'GPOS': lookup 0, subtable 1: its coverage's 256 ranges at byte 80: past the end"},
      {"tiny_gpos.ttf", {{60, 0x200}}, "table 'GPOS': lookup 0, subtable 1: its first class definition at byte 564: past the end"},
      {"tiny_gpos.ttf", {{88, 0x100}},
       "table 'GPOS': lookup 0, subtable 1: its first class definition's 256 ranges at byte 90: past the end"},
      {"tiny_gpos.ttf", {{98, 0}, {100, 0x100}},
       "table 'GPOS': lookup 0, subtable 1: its second class definition's 256 classes at byte 102: past the end"},
      {"tiny_gpos.ttf", {{66, 0x100}}, "table 'GPOS': lookup 0, subtable 1: its 2 x 256 class records at byte 68: past the end"},
  };
  const auto unkerned = Font::FromMemory(ReadFontFile(PALVO_SOURCE_DIR "/fuzz/corpus/font/tiny.ttf"), "tiny.ttf");
  ASSERT_TRUE(unkerned);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<uint8_t> bytes = ReadFontFile(std::string(PALVO_SOURCE_DIR "/fuzz/corpus/font/") + c.seed);
    const size_t table = TableAt(bytes, std::string(c.why).substr(7, 4).c_str());  // the one named
    ASSERT_GT(table, 0u);
    for (const Patch& p : c.patches) {
      bytes[table + p.at] = static_cast<uint8_t>(p.value >> 8);
      bytes[table + p.at + 1] = static_cast<uint8_t>(p.value & 0xFF);
    }
    log_.Memory().Clear();
    auto font = Font::FromMemory(bytes, "kern.ttf", &backend_);
    ASSERT_TRUE(font) << "the text stays readable";
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Warning, std::string("Font 'kern.ttf': drawn without kerning: ") + c.why));
    EXPECT_EQ(font->Measure("??", 1000).x, unkerned->Measure("??", 1000).x);
    font->Layout("?? ??", 40, {0, 0, 300, 50}, TextAnchor::UpperLeft, false);
    EXPECT_EQ(font->Stats().rasterised, 1u) << "its glyphs are drawn";
    EXPECT_EQ(log_.Memory().Count(), 1u) << "said once, when the font opens";
  }
  // The seeds as they are keep their kerning: 'kern' pairs ('??', '? ' and ' ?'), and
  // GPOS by classes ('??', format 2) and by a pair set ('? ', format 1).
  for (const auto& [seed, text, units] : {std::tuple{"tiny_kern.ttf", "??", -100.0f}, std::tuple{"tiny_kern.ttf", "? ?", -80.0f},
                                          std::tuple{"tiny_gpos.ttf", "??", -100.0f}, std::tuple{"tiny_gpos.ttf", "? ?", -50.0f}}) {
    SCOPED_TRACE(std::string(seed) + " '" + text + "'");
    log_.Memory().Clear();
    auto font = Font::FromMemory(ReadFontFile(std::string(PALVO_SOURCE_DIR "/fuzz/corpus/font/") + seed), seed, &backend_);
    ASSERT_TRUE(font);
    EXPECT_NEAR(font->Measure(text, 1000).x - unkerned->Measure(text, 1000).x, units, 0.01f);
    EXPECT_EQ(log_.Memory().Count(), 0u);
  }
}

TEST_F(FontTest, TheShippedFontsPassTheKerningCheckAndKeepTheirKerning) {
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "HangulFallback.ttf", "DroidSansFallbackFull.ttf"}) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> bytes = ReadFontFile(std::string(PALVO_ASSETS_DIR "/fonts/") + file);
    EXPECT_EQ(CheckKerning(bytes, 0), "");
  }
  // stb's kerning of these pairs (units of 2048 an em), read by it before the check.
  const struct {
    const char* file;
    const char* pair;
    float units;
  } pairs[] = {{"DejaVuSans.ttf", "AV", -131}, {"DejaVuSans.ttf", "To", -348}, {"DejaVuSans.ttf", "LT", -282},
               {"DejaVuSans.ttf", "AA", 57},   {"DejaVuSans-Bold.ttf", "AV", -139}, {"DejaVuSans-Bold.ttf", "Yo", -188},
               {"DejaVuSans-Bold.ttf", "AA", 0}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::string(p.file) + " " + p.pair);
    auto font = Font::Load(std::string(PALVO_ASSETS_DIR "/fonts/") + p.file, &backend_);
    ASSERT_TRUE(font);
    EXPECT_NEAR(KernUnits(*font, p.pair, 2048), p.units, 0.05f);
  }
  EXPECT_EQ(log_.Memory().Count(), 0u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// New glyphs reach the atlas texture as one block per changed page and text, not one
// upload each; a warmed text draws later without rasterising or uploading anything.
TEST(FontUploadTest, ATextsNewGlyphsGoUpInOneBlockAndAWarmedTextDrawsFromTheAtlas) {
  Log log;
  Log::SetCurrent(&log);
  NullRenderBackend backend;
  auto font = Font::Load(PALVO_ASSETS_DIR "/fonts/DejaVuSans.ttf", &backend);
  ASSERT_TRUE(font);
  size_t uploads = backend.TextureUpdates();
  font->Layout("ABCDEFGH", 30, {0, 0, 400, 100}, TextAnchor::UpperLeft, false);
  EXPECT_EQ(font->Stats().rasterised, 8u);
  EXPECT_EQ(backend.TextureUpdates() - uploads, 1u) << "eight glyphs, one page: one block";
  EXPECT_EQ(font->Stats().uploads, 1u);

  uploads = backend.TextureUpdates();
  EXPECT_EQ(font->Warm("WXYZ W", 30), 4u);
  EXPECT_EQ(backend.TextureUpdates() - uploads, 1u);
  uploads = backend.TextureUpdates();
  auto quads = font->Layout("ZYXW", 31, {0, 0, 400, 100}, TextAnchor::UpperLeft, false);  // the same bucket
  EXPECT_EQ(quads.size(), 4u);
  EXPECT_EQ(font->Stats().rasterised, 12u);
  EXPECT_EQ(backend.TextureUpdates(), uploads);

  auto layoutOnly = Font::Load(PALVO_ASSETS_DIR "/fonts/DejaVuSans.ttf");
  EXPECT_EQ(layoutOnly->Warm("ABC", 30), 0u) << "nothing to rasterise into without a renderer";
  font.reset();
  Log::SetCurrent(nullptr);
}

// A page's copy in memory holds only the rows its glyphs reach, and growing it keeps what
// was drawn: a later block that spans earlier glyphs sends them up unchanged.
TEST(FontUploadTest, APagesCopyGrowsWithItsGlyphsAndKeepsWhatWasDrawn) {
  Log log;
  Log::SetCurrent(&log);
  palvo_test::RecordingRenderBackend backend;
  auto font = Font::Load(PALVO_ASSETS_DIR "/fonts/DejaVuSans.ttf", &backend);
  ASSERT_TRUE(font);
  const size_t side = Font::ATLAS_PAGE_SIZE, page = side * side;
  const auto first = font->Layout("AB", 30, {0, 0, 400, 100}, TextAnchor::UpperLeft, false);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_GT(font->Stats().copyBytes, 0u);
  EXPECT_LT(font->Stats().copyBytes, page / 4);
  const std::vector<uint8_t> before = backend.texels.at(first[0].texture.id).data;

  // Sixty more glyphs of that size: the rest of the first shelf and rows well past the
  // first step of the copy, sent as one block from the top of the page.
  const auto more = font->Layout("abcdefghijklmnopqrstuvwxyz0123456789CDEFGHIJKLMNOPQRSTUVWXYZ", 30,
                                 {0, 0, 4000, 100}, TextAnchor::UpperLeft, false);
  ASSERT_EQ(more.size(), 60u);
  EXPECT_EQ(font->Stats().pages, 1u);
  EXPECT_LT(font->Stats().copyBytes, page / 2);
  const std::vector<uint8_t>& after = backend.texels.at(first[0].texture.id).data;
  float lowest = 0;
  for (const UiQuad& q : more) lowest = std::max(lowest, q.uv.w * static_cast<float>(side));
  EXPECT_GT(lowest, 64.0f) << "the glyphs reach past the copy's first rows";
  for (const UiQuad& q : first) {
    auto texel = [&](float uv) { return static_cast<size_t>(uv * static_cast<float>(side)); };
    const size_t x0 = texel(q.uv.x), y0 = texel(q.uv.y), x1 = texel(q.uv.z), y1 = texel(q.uv.w);
    size_t inked = 0, changed = 0;
    for (size_t y = y0; y < y1; ++y)
      for (size_t x = x0; x < x1; ++x) {
        inked += before[y * side + x] != 0;
        changed += after[y * side + x] != before[y * side + x];
      }
    EXPECT_GT(inked, 0u);
    EXPECT_EQ(changed, 0u) << "a glyph drawn by the first text";
  }
  font.reset();
  Log::SetCurrent(nullptr);
}

}  // namespace
}  // namespace engine
