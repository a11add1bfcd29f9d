#pragma once
// An RGBA8 image in memory, top row first, and PNG reading and writing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/type_precision.hpp>

#include "engine/render/Color.h"

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA, rows top to bottom

  Image() = default;
  /// An image of the given size filled with one colour.
  Image(int w, int h, Color fill = Color(0, 0, 0, 0));

  bool Empty() const { return width <= 0 || height <= 0; }
  /// The pixel at (x, y) from the top-left, as 0..255 values; x and y must be inside.
  glm::u8vec4 At(int x, int y) const;
  void Set(int x, int y, glm::u8vec4 rgba);

  /// Neither side of a decoded image may be longer (64 MiB of pixels at most).
  static constexpr int kMaxImageSide = 4096;
  /// Decodes a PNG (or anything stb_image reads) into RGBA8. `name` is only for the log
  /// message on failure, which names it and the decoder's reason (or the size refused).
  static std::optional<Image> Decode(std::span<const uint8_t> bytes, const std::string& name);
  /// What Decode checks before it decodes (the file's chunks, its header, the size
  /// allowed), without decoding: true and the size, or false with the same logged error.
  static bool Inspect(std::span<const uint8_t> bytes, const std::string& name, int& width, int& height);
  /// Reads and decodes a file; logs an error naming the path on failure.
  static std::optional<Image> Load(const std::string& path);
};

/// 0..1 float colour to 0..255 bytes, clamped and rounded.
glm::u8vec4 ToBytes(Color c);

/// PNG bytes of an RGBA8 image (top row first); empty on failure (logged).
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);
/// Writes a PNG file; false (and a logged error naming the path) on failure.
bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba);
inline bool WritePng(const std::string& path, const Image& image) {
  return WritePng(path, image.width, image.height, image.pixels);
}

}  // namespace engine
