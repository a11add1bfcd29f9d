/*
 * Reads a whole file with a single read into a buffer sized beforehand.
 */
#include "engine/platform/FileBytes.h"

#include <fstream>

namespace engine {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file) {
  // Opened at the end, so tellg gives the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  // An empty file skips the read and yields an empty vector, not nullopt.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

}  // namespace engine
