// Every fuzz target run on its committed seed corpus and on every input that once broke
// it (fuzz/regressions/<target>/, one file per fault, named after it). Each must come
// back without a crash, a sanitizer report or an exception; the sanitizer build is where
// the memory faults show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace palvo_fuzz {
// A case prints as its target's name, not as the struct's bytes.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace palvo_fuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (fs::is_directory(dir, ec))
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzRegressionTest : public ::testing::TestWithParam<palvo_fuzz::Target> {};

TEST_P(FuzzRegressionTest, CorpusAndKeptCrashesRunClean) {
  const palvo_fuzz::Target& target = GetParam();
  const fs::path root = fs::path(PALVO_SOURCE_DIR) / "fuzz";
  const std::vector<fs::path> seeds = Inputs(root / "corpus" / target.name);
  EXPECT_FALSE(seeds.empty()) << "no seed corpus in fuzz/corpus/" << target.name;
  std::vector<fs::path> all = seeds;
  for (const fs::path& f : Inputs(root / "regressions" / target.name)) all.push_back(f);
  for (const fs::path& file : all) {
    SCOPED_TRACE(file.string());
    const std::vector<uint8_t> bytes = Read(file);
    EXPECT_NO_THROW(target.run(bytes.data(), bytes.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, ::testing::ValuesIn(palvo_fuzz::AllTargets().begin(),
                                                                          palvo_fuzz::AllTargets().end()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
