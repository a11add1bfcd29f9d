// `cmake --install` into a fresh prefix gives a game that runs from there: the binary
// finds the installed assets relative to itself and plays two levels headless, and the
// desktop entry and its icon are in place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Shell.h"

namespace {

namespace fs = std::filesystem;

using palvo_test::Outcome;
using palvo_test::Shell;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(InstallTest, InstalledGamePlaysFromItsPrefix) {
  const fs::path root = fs::temp_directory_path() / ("palvo_install_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path prefix = root / "prefix";
  Outcome install = Shell(std::string(PALVO_CMAKE) + " --install " + PALVO_BUILD_DIR + " --prefix " +
                          prefix.string() + " 2>&1");
  ASSERT_EQ(install.code, 0) << install.out;

  const fs::path bin = prefix / "bin" / "palvo";
  ASSERT_TRUE(fs::exists(bin));
  EXPECT_TRUE(fs::exists(prefix / "share/palvo/assets/scenes/main_scene.json"));
  const std::string desktop = Read(prefix / "share/applications/palvo.desktop");
  EXPECT_NE(desktop.find("[Desktop Entry]"), std::string::npos);
  EXPECT_NE(desktop.find("\nExec=palvo\n"), std::string::npos);
  EXPECT_NE(desktop.find("\nIcon=palvo\n"), std::string::npos);
  EXPECT_EQ(Read(prefix / "share/icons/hicolor/256x256/apps/palvo.png").substr(0, 8), "\x89PNG\r\n\x1a\n");

  // README's goal for what a player installs: under 15 MB, counted in files' bytes. Only
  // a release build is what a player gets (a sanitizer build's program alone is larger).
  if (std::string(PALVO_BUILD_TYPE) == "Release") {
    uintmax_t bytes = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(prefix))
      if (e.is_regular_file()) bytes += e.file_size();
    EXPECT_LT(bytes, 15'000'000u) << "the installed game grew past README's 15 MB: " << bytes << " bytes";
  }
  // The installed JSON is compact (the checked-in files keep their comments and layout).
  const std::string scene = Read(prefix / "share/palvo/assets/scenes/main_scene.json");
  EXPECT_EQ(scene.find('\n'), std::string::npos) << "main_scene.json is installed as it is written";

  // Run from somewhere else, so nothing is found by the working directory.
  const std::string run = "cd " + root.string() + " && " + bin.string();
  Outcome check = Shell(run + " --validate-assets 2>/dev/null | tail -1");
  EXPECT_EQ(check.code, 0) << check.out;
  EXPECT_NE(check.out.find("0 asset problem(s) in " + (prefix / "share/palvo/assets").string()), std::string::npos)
      << "the installed game does not use its installed assets: " << check.out;
  Outcome play = Shell(run + " --headless --autoplay 2 --seed 3 --data-dir " + (root / "data").string() +
                       " 2>/dev/null");
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_NE(play.out.find("autoplay: levels=2 wins=2"), std::string::npos) << play.out;
  fs::remove_all(root);
}

}  // namespace
