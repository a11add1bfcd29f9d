// What a run loads: a headless run draws nothing and plays no sound, so it must not load
// SDL and the window and sound libraries it brings (some fifty, ~8 ms of every start);
// a run that draws off screen opens it when the hidden window is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/Shell.h"

namespace {

// The loader names every library it loads on stderr (glibc's LD_DEBUG=files).
std::string LoadedBy(const std::string& args, const std::filesystem::path& dir, int& code) {
  const std::string cmd = "LD_DEBUG=files " + std::string(PALVO_BINARY) + " " + args + " --data-dir " +
                          dir.string() + " 2>&1 >/dev/null";
  const palvo_test::Outcome run = palvo_test::Shell(cmd);
  code = run.code;
  return run.out;
}

TEST(LibraryLoadTest, AHeadlessRunLeavesSdlUnloadedAndADrawingRunOpensIt) {
  const auto dir = std::filesystem::temp_directory_path() / ("palvo_libs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  int code = -1;
  const std::string headless = LoadedBy("--headless --scene main_scene --frames 3", dir, code);
  ASSERT_EQ(code, 0) << headless;
  ASSERT_NE(headless.find("libsqlite3"), std::string::npos) << "LD_DEBUG listed nothing:\n" << headless;
  EXPECT_EQ(headless.find("libSDL2"), std::string::npos) << headless;
  EXPECT_EQ(headless.find("libX11"), std::string::npos);
  EXPECT_EQ(headless.find("libpulse"), std::string::npos);

  if (std::getenv("DISPLAY")) {
    const std::string shot = LoadedBy("--headless --scene engine_demo --frames 2 --screenshot " +
                                          (dir / "shot.png").string(), dir, code);
    ASSERT_EQ(code, 0) << shot;
    EXPECT_NE(shot.find("libSDL2"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
