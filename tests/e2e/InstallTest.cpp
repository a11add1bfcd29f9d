// `cmake --install` into a fresh prefix gives a game that runs from there: the binary
// finds the installed assets relative to itself and plays two levels headless, and the
// desktop entry and its icon are in place.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct InstallOutcome {
  int code = -1;
  std::string out;
};

InstallOutcome InstallShell(const std::string& cmd) {
  InstallOutcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(InstallTest, InstalledGamePlaysFromItsPrefix) {
  const fs::path root = fs::temp_directory_path() / ("palvo_install_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path prefix = root / "prefix";
  InstallOutcome install = InstallShell(std::string(PALVO_CMAKE) + " --install " + PALVO_BUILD_DIR + " --prefix " +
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

  // Run from somewhere else, so nothing is found by the working directory.
  const std::string run = "cd " + root.string() + " && " + bin.string();
  InstallOutcome check = InstallShell(run + " --validate-assets 2>/dev/null | tail -1");
  EXPECT_EQ(check.code, 0) << check.out;
  EXPECT_NE(check.out.find("0 asset problem(s) in " + (prefix / "share/palvo/assets").string()), std::string::npos)
      << "the installed game does not use its installed assets: " << check.out;
  InstallOutcome play = InstallShell(run + " --headless --autoplay 2 --seed 3 --data-dir " + (root / "data").string() +
                       " 2>/dev/null");
  EXPECT_EQ(play.code, 0) << play.out;
  EXPECT_NE(play.out.find("autoplay: levels=2 wins=2"), std::string::npos) << play.out;
  fs::remove_all(root);
}

}  // namespace
