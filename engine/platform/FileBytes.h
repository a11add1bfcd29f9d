#pragma once
// A whole file read into memory in one read of its size: the stream-iterator idiom goes
// byte by byte and regrows its buffer, which was a visible part of start-up for the
// fonts, sounds and sprites read at every launch.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

/// The file's bytes; nullopt when it cannot be opened or read (the caller says what
/// the file was for).
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file);

}  // namespace engine
