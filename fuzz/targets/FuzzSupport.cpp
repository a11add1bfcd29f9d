/*
 * Gives the fuzz targets their common ground: scratch folders, type registration, log silencing,
 * line splitting and the table of targets. Folders and registration hang on function-local
 * statics, so they are set up on first use and shared by later runs in the same process.
 */
#include "fuzz/targets/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <span>

#include "GameTypes.h"
#include "engine/object/Runtime.h"
#include "engine/setup/EngineTypes.h"
#include "fuzz/FuzzTargets.h"

namespace palvo_fuzz {

namespace fs = std::filesystem;

namespace {
std::map<std::string, fs::path>& Folders() {
  static std::map<std::string, fs::path> folders;
  return folders;
}
void RemoveScratch() {
  std::error_code ec;
  for (auto& [name, dir] : Folders()) fs::remove_all(dir, ec);
}
}  // namespace

const fs::path& Scratch(const std::string& target) {
  auto& folders = Folders();
  auto it = folders.find(target);
  if (it != folders.end()) return it->second;
  // Registered once, with the first folder, and after Folders() has built its map; exit work runs
  // in reverse order, so the handler still finds the map alive.
  if (folders.empty()) std::atexit(RemoveScratch);
  fs::path dir = fs::temp_directory_path() / ("palvo_fuzz_" + target + "_" + std::to_string(::getpid()));
  std::error_code ec;
  // Clears what an earlier process with the same id may have left. An error here is ignored, while
  // a failure of create_directories below throws.
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  return folders.emplace(target, dir).first->second;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void RegisterTypesOnce() {
  static const bool done = [] {
    engine::RegisterEngineTypes();
    palvo::RegisterGameTypes();
    return true;
  }();
  (void)done;
}

void Quiet(engine::Runtime& runtime) {
  runtime.GetLog().Console().SetMinimum(engine::LogLevel::Exception);
  runtime.GetLog().Memory().Clear();
}

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  // Starting with one line means empty input gives one empty string, and "a\n" gives "a" and then
  // "".
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') lines.emplace_back();
    else lines.back().push_back(static_cast<char>(data[i]));
  }
  return lines;
}

std::span<const Target> AllTargets() {
  static const Target kTargets[] = {
      {"assets", &assets}, {"savedtext", &savedtext}, {"drive", &drive},
      {"font", &font},     {"image", &image},         {"wav", &wav},
      {"localization", &localization}, {"jsontext", &jsontext},
  };
  return kTargets;
}

}  // namespace palvo_fuzz
