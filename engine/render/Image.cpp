/*
 * Moves RGBA8 pixels between memory, encoded image bytes and files. Load reads a whole file and
 * hands it to Decode, which lets Inspect refuse the input before stb_image allocates any pixels.
 * In the other direction WritePng encodes through EncodePng and then writes the result. Failures
 * are logged where they are found and come back as nullopt, false or an empty vector, so callers
 * need only test the result.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {
// stb's PNG reader grows its buffer to whatever a data chunk's length field says before
// it reads the data: a few hundred bytes could make it allocate gigabytes. Empty when every
// chunk up to the end marker lies inside the file, else what is wrong.
std::string CheckPngChunks(std::span<const uint8_t> d) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (d.size() < 8 || !std::equal(kSignature, kSignature + 8, d.begin())) return {};  // not a PNG
  size_t at = 8;
  while (at + 8 <= d.size()) {
    // PNG lengths are big-endian. Widening to 64 bits keeps the sum below from wrapping, even for
    // a length of 0xFFFFFFFF.
    const uint64_t length = (uint64_t{d[at]} << 24) | (uint64_t{d[at + 1]} << 16) | (uint64_t{d[at + 2]} << 8) | d[at + 3];
    const std::string type(reinterpret_cast<const char*>(&d[at + 4]), 4);
    // The 12 bytes around the data are length, type and checksum, four each. A 13-byte first chunk
    // at 8 therefore puts the next one at 8 + 12 + 13 = 33.
    if (at + 12 + length > d.size())
      return fmt::format("its '{}' chunk claims {} bytes, past the end of the file ({} bytes)", type, length, d.size());
    if (type == "IEND") return {};
    at += 12 + static_cast<size_t>(length);
  }
  return {};
}
}  // namespace

// Clamping comes first so the rounded value fits a byte: 0.5 gives 127.5 and rounds to 128, while
// 1.7 gives 255.
glm::u8vec4 ToBytes(Color c) {
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Negative sides become 0, which leaves `pixels` empty.
Image::Image(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
  glm::u8vec4 b = ToBytes(fill);
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = b.r;
    pixels[i + 1] = b.g;
    pixels[i + 2] = b.b;
    pixels[i + 3] = b.a;
  }
}

// Four bytes per pixel, row by row: in an image 4 wide, (1, 2) starts at (2 * 4 + 1) * 4 = 36.
// Nothing is range-checked, and x == width would land in the next row.
glm::u8vec4 Image::At(int x, int y) const {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::Set(int x, int y, glm::u8vec4 rgba) {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  pixels[i] = rgba.r;
  pixels[i + 1] = rgba.g;
  pixels[i + 2] = rgba.b;
  pixels[i + 3] = rgba.a;
}

// `width` and `height` are written only on success; a refused image leaves the caller's values
// alone.
bool Image::Inspect(std::span<const uint8_t> bytes, const std::string& name, int& width, int& height) {
  // stb takes the length as an int, so a larger size would not survive the casts here and in
  // Decode.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log::Error(fmt::format("Image '{}': too large to decode", name));
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // The header's size first: a few bytes may claim a picture of gigabytes, which the
  // decoder would allocate and fill before finding the data missing.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    const char* reason = stbi_failure_reason();
    Log::Error(fmt::format("Image '{}': cannot decode: {}", name, reason ? reason : "unknown reason"));
    return false;
  }
  if (w > kMaxImageSide || h > kMaxImageSide) {
    Log::Error(fmt::format("Image '{}': {} x {} pixels, larger than the {} x {} an image may be", name, w, h,
                           kMaxImageSide, kMaxImageSide));
    return false;
  }
  if (std::string why = CheckPngChunks(bytes); !why.empty()) {
    Log::Error(fmt::format("Image '{}': cannot decode: {}", name, why));
    return false;
  }
  width = w;
  height = h;
  return true;
}

std::optional<Image> Image::Decode(std::span<const uint8_t> bytes, const std::string& name) {
  int w = 0, h = 0, channels = 0;
  if (!Inspect(bytes, name, w, h)) return std::nullopt;
  // The final 4 makes stb expand every image to RGBA, whatever the file holds; `channels` still
  // receives the file's own count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                        &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    Log::Error(fmt::format("Image '{}': cannot decode: {}", name, reason ? reason : "unknown reason"));
    return std::nullopt;
  }
  Image image;
  image.width = w;
  image.height = h;
  // The pixels are copied because stb owns its buffer, which must go back through stbi_image_free.
  image.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

std::optional<Image> Image::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(fmt::format("Image '{}': cannot open the file", path));
    return std::nullopt;
  }
  // The extra parentheses stop this line from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(bytes, path);
}

// Rows must be tightly packed: a 2x3 image needs exactly 24 bytes.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error(fmt::format("EncodePng: {} bytes do not make a {}x{} RGBA image", rgba.size(),
                           width, height));
    return out;
  }
  // Without captures the lambda converts to the plain function pointer stb wants, so `out` travels
  // through `context`. Each call appends.
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
  };
  if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4)) {
    Log::Error(fmt::format("EncodePng: the {}x{} image could not be encoded", width, height));
    // Callers read an empty result as failure, so partial output must not remain.
    out.clear();
  }
  return out;
}

// Encoding comes before opening, so a failed encode does not truncate an existing file.
bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
  std::vector<uint8_t> png = EncodePng(width, height, rgba);
  if (png.empty()) {
    Log::Error(fmt::format("WritePng '{}': nothing written", path));
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes buffered bytes, so the test below also catches late write errors, as well as a
  // failed open.
  out.close();
  if (!out) {
    Log::Error(fmt::format("WritePng '{}': cannot write the file: {}", path, std::strerror(errno)));
    return false;
  }
  return true;
}

}  // namespace engine
