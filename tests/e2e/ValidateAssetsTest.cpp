#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/Shell.h"

namespace {

namespace fs = std::filesystem;

palvo_test::Outcome Validate(const fs::path& assets) {
  // Appended, not added up: GCC 12 at -O3 takes the chain of + for an overflow (a false
  // -Warray-bounds) once this file shares a unity unit with the screenshot test.
  std::string cmd = PALVO_BINARY;
  cmd.append(" --validate-assets --assets ").append(assets.string()).append(" 2>&1");
  return palvo_test::Shell(cmd);
}

// A careless content author removes files the game needs: validation names each.
TEST(ValidateAssetsTest, MissingFilesTheGameNeedsAreProblems) {
  struct Case {
    const char* name;
    std::vector<const char*> remove;  // relative to the assets folder; "*" empties it
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"empty folder", {"*"}, "the assets folder holds no assets"},
      {"start scene", {"scenes/preloader.json", "scenes/main_scene.json"}, "scenes/main_scene: missing file: the start scene"},
      {"level template", {"templates/levels/Level_03.json"}, "nothing at the resource path \"Level_03\""},
      {"sound", {"audio/Tap.wav"}, "nothing at the resource path \"audio/Tap\""},
      {"font", {"fonts/DejaVuSans.ttf"}, "fonts/DejaVuSans: missing file: the UI's default font"},
      {"image", {"textures/checker.png"}, "reference \"@textures/checker\": no Sprite asset there"},
  };
  const fs::path base = fs::temp_directory_path() / ("palvo_validate_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(base);
    fs::copy(PALVO_ASSETS_DIR, base, fs::copy_options::recursive);
    for (const char* rel : c.remove) {
      if (std::string(rel) == "*") {
        fs::remove_all(base);
        fs::create_directories(base);
      } else {
        ASSERT_TRUE(fs::remove(base / rel)) << rel << " is not in the assets (the case is stale)";
      }
    }
    palvo_test::Outcome r = Validate(base);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
  }
  fs::remove_all(base);
  EXPECT_EQ(Validate(PALVO_ASSETS_DIR).code, 0) << "the real assets are sound";
}

// Images are decoded when first drawn, so a sound header over a broken body would load;
// validation decodes them and names the file.
TEST(ValidateAssetsTest, AnImageWhosePixelsCannotBeDecodedIsAProblem) {
  const fs::path base = fs::temp_directory_path() / ("palvo_validate_png_" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::copy(PALVO_ASSETS_DIR, base, fs::copy_options::recursive);
  const fs::path image = base / "textures/checker.png";
  std::string png;
  {
    std::ifstream in(image, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  png[idat + 4] = '\xff';  // the zlib header of the pixels; the chunks stay sound
  png[idat + 5] = '\xff';
  std::ofstream(image, std::ios::binary | std::ios::trunc) << png;
  palvo_test::Outcome r = Validate(base);
  fs::remove_all(base);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("textures/checker.png: its pixels cannot be decoded"), std::string::npos) << r.out;
}

// The windows built when first shown (skins, prize machine, ads chests) are not read at
// start, so a broken one would pass a start; validation still reads each through the
// reference naming it and names the fault.
TEST(ValidateAssetsTest, ABrokenWindowIsAProblemThoughItIsReadOnlyWhenShown) {
  const fs::path base = fs::temp_directory_path() / ("palvo_validate_windows_" + std::to_string(::getpid()));
  auto read = [](const char* rel) {
    std::ifstream in(fs::path(PALVO_ASSETS_DIR) / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string original = read("templates/ui/SkinsWindow.json");
  const std::string prize = read("templates/ui/PrizeMachineWindow.json");
  const std::string chests = read("templates/ui/AdsChestsWindow.json");
  const std::string selector = "\"@anim/skin_selector_controller\"";
  ASSERT_NE(original.find(selector), std::string::npos) << "the case is stale";
  std::string badReference = original;
  badReference.replace(badReference.find(selector), selector.size(), "\"@anim/no_such_controller\"");
  const struct {
    const char* file;
    std::string text;
    const char* expected;
  } cases[] = {
      {"templates/ui/SkinsWindow.json", original.substr(0, original.size() / 2),
       "templates/ui/SkinsWindow.json: not valid JSON"},
      {"templates/ui/SkinsWindow.json", badReference,
       "templates/ui/SkinsWindow.json: SkinsWindow/Panel/Pages/Content/Page0/Cell_10/Selector: Animator.controller: "
       "reference \"@anim/no_such_controller\""},
      {"templates/ui/PrizeMachineWindow.json", prize.substr(0, prize.size() / 2),
       "templates/ui/PrizeMachineWindow.json: not valid JSON"},
      {"templates/ui/AdsChestsWindow.json", chests.substr(0, chests.size() / 2),
       "templates/ui/AdsChestsWindow.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    fs::remove_all(base);
    fs::copy(PALVO_ASSETS_DIR, base, fs::copy_options::recursive);
    std::ofstream(base / c.file, std::ios::binary | std::ios::trunc) << c.text;
    palvo_test::Outcome r = Validate(base);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
  }
  fs::remove_all(base);
}

}  // namespace
