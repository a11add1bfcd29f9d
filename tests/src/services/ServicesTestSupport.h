#pragma once
// Shared by the services and ads tests: a fresh data directory per test, and a
// runtime on it with the game types registered.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "GameTypes.h"
#include "engine/setup/EngineTypes.h"
#include "support/TestRuntime.h"

namespace palvo_test {

/// A directory under the system's temp folder, removed with its contents at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("palvo_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline engine::RuntimeOptions OnData(const std::filesystem::path& dataDir, const std::filesystem::path& assets = {}) {
  engine::RegisterEngineTypes();
  palvo::RegisterGameTypes();
  engine::RuntimeOptions o;
  o.dataDir = dataDir;
  o.assetsDir = assets;
  o.seed = 1;
  return o;
}

}  // namespace palvo_test
