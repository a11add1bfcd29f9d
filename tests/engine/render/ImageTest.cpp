/*
 * Takes a small known image through PNG encoding and decoding, once in memory and once through a
 * temporary file, and checks that the pixels come back unchanged. Refused input must leave both an
 * empty result and an error that names the source. For that the fixture makes its own log the
 * current one for the length of each test and searches its memory afterwards. The colour
 * conversion test reads no log, so it runs without the fixture.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetCurrent(&log_); }
  void TearDown() override { Log::SetCurrent(nullptr); }
  Log log_;
};

// The set pixels differ in place and in channel, so a flipped row, swapped channels or a lost
// alpha would each change the bytes. The last one has colour under zero alpha, which an encoder
// that drops the colour of transparent pixels would not bring back.
Image Sample() {
  Image image(3, 2);
  image.Set(0, 0, {255, 0, 0, 255});
  image.Set(2, 0, {0, 0, 255, 128});
  image.Set(1, 1, {10, 20, 30, 0});
  return image;
}

TEST_F(ImageTest, PngRoundTripsThroughMemoryAndFiles) {
  Image image = Sample();
  std::vector<uint8_t> png = EncodePng(image.width, image.height, image.pixels);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  std::optional<Image> back = Image::Decode(png, "memory");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, image.pixels);

  auto path = (std::filesystem::temp_directory_path() / "palvo_image_test.png").string();
  ASSERT_TRUE(WritePng(path, image));
  std::optional<Image> loaded = Image::Load(path);
  // Removed before the result is asserted, so a failed load does not leave the file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->At(0, 0), (glm::u8vec4{255, 0, 0, 255}));  // top row first
  EXPECT_EQ(loaded->pixels, image.pixels);
}

TEST_F(ImageTest, BadInputIsReportedAndNothingIsMadeUp) {
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(Image::Decode(junk, "sprites/broken.png"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "sprites/broken.png"));

  EXPECT_FALSE(Image::Load("/no/such/dir/x.png"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "/no/such/dir/x.png"));

  // A header alone claiming 8000 x 8000 pixels (256 MB decoded) is refused before
  // anything is allocated.
  const uint8_t huge[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                          0, 0, 0x1f, 0x40, 0, 0, 0x1f, 0x40, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(Image::Decode(huge, "sprites/huge.png"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "sprites/huge.png': 8000 x 8000 pixels"));

  // Found by the fuzzer: a data chunk whose length field claims 1.9 GB made the decoder
  // allocate that much before it found the file ends.
  std::vector<uint8_t> claims = EncodePng(3, 2, Sample().pixels);
  ASSERT_GT(claims.size(), 45u);
  // A PNG starts with an 8-byte signature, then the header chunk: 4 bytes of length, 4 of type, 13
  // of data and 4 of checksum. That is 33 bytes, so the next chunk has its length at 33 to 36 and
  // its type at 37 to 40.
  ASSERT_EQ(std::string(claims.begin() + 37, claims.begin() + 41), "IDAT");
  // Lengths are big-endian, so this sets the highest byte: 0x71000000 is about 1.9 billion.
  claims[33] = 0x71;  // the length field of the chunk after the 13-byte header
  EXPECT_FALSE(Image::Decode(claims, "sprites/claims.png"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "sprites/claims.png': cannot decode: its 'IDAT' chunk claims "));

  // A 2 x 2 image needs 2 * 2 * 4 = 16 bytes and gets 4.
  const uint8_t tooFew[4] = {};
  EXPECT_TRUE(EncodePng(2, 2, tooFew).empty());
  EXPECT_FALSE(WritePng("/no/such/dir/out.png", Sample()));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "/no/such/dir/out.png"));
}

TEST(ImageColorTest, FillAndByteConversionRoundAndClamp) {
  // 0.5 * 255 is 127.5, which rounds up to 128; -1 and 2 lie outside 0 to 1 and clamp to 0 and
  // 255.
  EXPECT_EQ(ToBytes({0.5f, -1, 2, 1}), (glm::u8vec4{128, 0, 255, 255}));
  Image filled(2, 2, {0, 1, 0, 0.5f});
  EXPECT_EQ(filled.At(1, 1), (glm::u8vec4{0, 255, 0, 128}));
  EXPECT_EQ(filled.pixels.size(), 16u);
}

}  // namespace
}  // namespace engine
