#pragma once
// What the fuzz targets share: a scratch folder per target and a quiet runtime.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
}

namespace palvo_fuzz {

/// A fresh folder for `target` under the temp directory, made on the first call and
/// removed when the process ends.
const std::filesystem::path& Scratch(const std::string& target);
/// Writes `bytes` to `file` (its folder made first).
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
/// Types registered once for the whole process, as the program does at start.
void RegisterTypesOnce();
/// Only exceptions reach the console; the memory log is emptied so it cannot grow
/// across thousands of runs.
void Quiet(engine::Runtime& runtime);
/// The input split at newlines.
std::vector<std::string> Lines(const uint8_t* data, size_t size);

}  // namespace palvo_fuzz
