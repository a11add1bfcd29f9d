// The real program renders the demo scene and writes what it shows; the picture's
// pixels must show the burst button's colour inside its rect and the camera's clear
// colour (the sky) beside it. Needs a display (scripts/test runs ctest under xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "support/Shell.h"

namespace {

// From assets/scenes/engine_demo.json, at the default 540 x 960 window: the canvas's
// 1080 x 1920 reference space is drawn at half size.
constexpr glm::u8vec4 kButton{0xE0, 0x45, 0x7B, 0xFF};  // BurstButton's colour
constexpr glm::u8vec4 kSky{0x8C, 0x9E, 0xC7, 0xFF};     // the camera's background
constexpr int kButtonLeft = 30, kButtonTop = 80, kButtonWidth = 180, kButtonHeight = 60;

void ExpectColor(const engine::Image& image, int x, int y, glm::u8vec4 want, const std::string& what) {
  const glm::u8vec4 got = image.At(x, y);
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(got[c], want[c], 3) << what << " at (" << x << ", " << y << "), channel " << c;
}

TEST(ScreenshotTest, TheDemoSceneShowsItsButtonOverTheSky) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  const auto dir = std::filesystem::temp_directory_path() / ("palvo_shot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* mode : {"", "--headless"}) {
    SCOPED_TRACE(*mode ? "headless, drawn off screen" : "in the window");
    const auto file = dir / (std::string(*mode ? "headless" : "window") + ".png");
    const std::string cmd = std::string(PALVO_BINARY) + " " + mode + " --scene engine_demo --frames 5 --seed 3" +
                            " --data-dir " + dir.string() + " --screenshot " + file.string() + " 2>&1";
    const palvo_test::Outcome run = palvo_test::Shell(cmd);
    ASSERT_EQ(run.code, 0) << cmd << "\n" << run.out;
    std::optional<engine::Image> image = engine::Image::Load(file.string());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    // Inside the button, clear of its centred label.
    const int midY = kButtonTop + kButtonHeight / 2;
    ExpectColor(*image, kButtonLeft + 6, midY, kButton, "the button's left end");
    ExpectColor(*image, kButtonLeft + kButtonWidth - 6, kButtonTop + 6, kButton, "the button's top-right corner");
    // Above it and beside the title: nothing but the sky.
    ExpectColor(*image, kButtonLeft + 6, kButtonTop - 20, kSky, "above the button");
    ExpectColor(*image, 520, 30, kSky, "the top-right corner");
  }
  std::filesystem::remove_all(dir);
}

// A sanitizer build runs with the dynamic TLS interceptor off (cmake/SanitizerDefaults.cpp):
// with it on, the leak checker's tracer crashed at the exit of a GL run now and then
// ("Tracer caught signal 11", exit 1), which failed the test above about once in 250 runs.
TEST(ScreenshotTest, TheSanitizerBuildLeavesDynamicTlsAlone) {
#if defined(__SANITIZE_ADDRESS__)
  const palvo_test::Outcome flags = palvo_test::Shell("ASAN_OPTIONS=help=1 " + std::string(PALVO_BINARY) + " --help 2>&1");
  const size_t at = flags.out.find("intercept_tls_get_addr\n");
  ASSERT_NE(at, std::string::npos) << flags.out;
  const size_t value = flags.out.find("(Current Value: ", at);
  ASSERT_NE(value, std::string::npos) << flags.out.substr(at);
  EXPECT_EQ(flags.out.substr(value, 22), "(Current Value: false)");
#else
  GTEST_SKIP() << "not a sanitizer build";
#endif
}

}  // namespace
