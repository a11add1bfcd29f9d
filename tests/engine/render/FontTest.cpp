#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/Log.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderBackend.h"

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

}  // namespace
}  // namespace engine
