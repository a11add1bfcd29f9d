/*
 * Runs UI assets from files on disk through loading to drawing, clicking and decoding. Most tests
 * work in a temporary folder with a few real assets copied in, write sound or broken files beside
 * them, and then start a runtime on that folder. Files have to be written before the runtime loads
 * them, and a test that changes a file starts a new runtime. Failures are read back as error text
 * or log entries, so the wording of the messages is part of what is checked. The last test loads
 * the shipped sprites and several of the shipped fonts instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Log.h"
#include "engine/render/FontAsset.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/UiTestScene.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class UiAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders, which TearDown deletes whole.
    dir_ = fs::temp_directory_path() / ("palvo_ui_assets_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "sprites");
    fs::create_directories(dir_ / "fonts");
    // Copied rather than used in place, because the tests put their own borders file and damaged
    // images in the same folder.
    fs::copy_file(fs::path(PALVO_ASSETS_DIR) / "sprites/panel.png", dir_ / "sprites/panel.png");
    fs::copy_file(fs::path(PALVO_ASSETS_DIR) / "sprites/coin.png", dir_ / "sprites/coin.png");
    fs::copy_file(fs::path(PALVO_ASSETS_DIR) / "fonts/DejaVuSans.ttf", dir_ / "fonts/DejaVuSans.ttf");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir_ / rel).parent_path());
    // Replaces an existing file. The temporary stream closes at the end of the statement, so the
    // contents are on disk before a runtime reads them.
    std::ofstream(dir_ / rel) << text;
  }
  // One line for each error, so tests can search for a part of a message and also print the whole
  // list when they fail.
  std::string Errors(Runtime& rt) {
    std::string all;
    for (auto& e : rt.Assets().Errors()) all += e.ToString() + "\n";
    return all;
  }
  fs::path dir_;
};

TEST_F(UiAssetsTest, ATemplateOfUiComponentsLoadsDrawsAndClicks) {
  Write("sprites/borders.json", R"({"panel": [24, 24, 24, 24]})");
  // "@sprites/panel" refers to an asset and "#panel" to the object with that id in this template,
  // so the button's listener has to be bound to the Panel of the instance that is clicked.
  Write("templates/hud.json", R"({"root": {
    "name": "Hud", "components": [{"type": "Canvas", "fields": {"sortingOrder": 3}}],
    "children": [
      {"id": "panel", "name": "Panel", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                             "sizeDelta": [0, 200]}},
        {"type": "Image", "fields": {"sprite": "@sprites/panel", "type": "Sliced", "color": "#336699"}}]},
      {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [300, 120]}},
        {"type": "Image", "fields": {"sprite": "@sprites/coin"}},
        {"type": "Button", "fields": {"onClick": [{"target": "#panel", "method": "SetActive", "argument": false}]}}],
       "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "PLAY", "fontSize": 50, "alignment": "MiddleCenter"}}]}]}]}})");
  palvo_test::TestRuntime t({dir_, {}, 1});
  UiSystem& ui = InstallUi(t.rt);
  GameObject* tmpl = t.rt.Assets().LoadTemplate("templates/hud");
  ASSERT_NE(tmpl, nullptr) << Errors(t.rt);
  EXPECT_TRUE(t.rt.Assets().Errors().empty()) << Errors(t.rt);
  GameObject* hud = Instantiate(*tmpl);
  t.Frames(1);

  std::vector<UiQuad> quads;
  ui.BuildDrawList(540, 960, quads);
  // The borders cut the panel into 3 x 3 pieces, the coin has no border and stays one quad, and
  // PLAY gives one quad a letter.
  ASSERT_EQ(quads.size(), 9u + 1u + 4u) << "a sliced panel, the button's image and four glyphs";
  // Quads come in drawing order, so the first belongs to Panel, the earlier sibling. Its tint
  // #336699 has blue 0x99, or 153 / 255 = 0.6.
  EXPECT_NEAR(quads[0].color.b, 0x99 / 255.f, 1e-4f);
  GameObject* panel = &hud->transform().Find("Panel")->gameObject();
  ASSERT_TRUE(panel->activeSelf());

  // The Play button sits at the centre of the 540 x 960 window. Down and up get a frame each, so
  // they arrive as a press and then a lift.
  t.rt.GetInput().PointerDown(0, {270, 480});
  t.Frames(1);
  t.rt.GetInput().PointerUp(0, {270, 480});
  t.Frames(1);
  EXPECT_FALSE(panel->activeSelf()) << "the button's persistent listener ran";
}

TEST_F(UiAssetsTest, BrokenBordersAndImagesAreReportedAndTheSpriteStillLoads) {
  struct Case {
    const char* borders;
    const char* expected;
  };
  // The expected texts are searched for as parts of the error list. In the case that is too large
  // each side fits by itself, but left and right together take 40 + 40 = 80 of 64 pixels.
  const Case cases[] = {
      {R"({"panel": [24, 24, 24]})", "sprites/borders.json: panel: expected [left, top, right, bottom]"},
      {R"({"panel": [24, -1, 24, 24]})", "four numbers of 0 or more"},
      {R"({"panel": [40, 0, 40, 0]})", "sprites/borders.json: panel: border [40,0,40,0] is larger than the 64x64 image"},
      {R"(["panel"])", "sprites/borders.json: expected an object"},
      {R"({"panel": [1, 2,)", "sprites/borders.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.borders);
    Write("sprites/borders.json", c.borders);
    // A new runtime for each case, so neither the sprite nor the errors of the case before are
    // still around.
    palvo_test::TestRuntime t({dir_, {}, 1});
    InstallUi(t.rt);
    Sprite* sprite = t.rt.Assets().Load<Sprite>("sprites/panel");
    ASSERT_NE(sprite, nullptr);
    // A bad border falls back to none and costs neither the image nor its size.
    EXPECT_EQ(sprite->border, glm::vec4(0.f));
    EXPECT_EQ(sprite->Width(), 64);
    EXPECT_NE(Errors(t.rt).find(c.expected), std::string::npos) << Errors(t.rt);
  }

  // The borders file from the last case is still broken here, so its error may be listed as well;
  // the checks below look for their own message and not for an exact list.
  Write("sprites/broken.png", "not a png at all");
  Write("fonts/Broken.ttf", "nope");
  palvo_test::TestRuntime t({dir_, {}, 1});
  InstallUi(t.rt);
  // Unlike a bad border, an unreadable image or font gives no asset at all, and the reason is in
  // the error list.
  EXPECT_EQ(t.rt.Assets().Load<Sprite>("sprites/broken"), nullptr);
  EXPECT_NE(Errors(t.rt).find("sprites/broken.png: not a readable image"), std::string::npos) << Errors(t.rt);
  EXPECT_EQ(t.rt.Assets().Load<FontAsset>("fonts/Broken"), nullptr);
  EXPECT_NE(Errors(t.rt).find("fonts/Broken.ttf: not a TrueType font"), std::string::npos) << Errors(t.rt);
}

// A folder's borders file is read once for all its sprites: a broken one, or one that is
// not an object, is one error, not one per sprite, and a sound one serves each.
TEST_F(UiAssetsTest, AFoldersBordersFileIsReadOnceForAllItsSprites) {
  const std::pair<const char*, const char*> faulty[] = {
      {R"({"panel": [1, 2,)", "sprites/borders.json: not valid JSON"},
      {R"([24, 24, 24, 24])", "sprites/borders.json: expected an object of sprite name"}};
  for (const auto& [text, message] : faulty) {
    SCOPED_TRACE(text);
    Write("sprites/borders.json", text);
    palvo_test::TestRuntime t({dir_, {}, 1});
    InstallUi(t.rt);
    // Both sprites come from the folder with the faulty file, so a second read of it would report
    // the same error twice.
    ASSERT_NE(t.rt.Assets().Load<Sprite>("sprites/panel"), nullptr);
    ASSERT_NE(t.rt.Assets().Load<Sprite>("sprites/coin"), nullptr);
    const std::string errors = Errors(t.rt);
    const size_t first = errors.find(message);
    ASSERT_NE(first, std::string::npos) << errors;
    // Starting one character past the match skips the mention already found, so any further one,
    // whatever its message, fails the test.
    EXPECT_EQ(errors.find("sprites/borders.json", first + 1), std::string::npos) << errors;
  }
  Write("sprites/borders.json", R"({"panel": [24, 24, 24, 24], "coin": [2, 3, 4, 5]})");
  palvo_test::TestRuntime t({dir_, {}, 1});
  InstallUi(t.rt);
  EXPECT_EQ(t.rt.Assets().Load<Sprite>("sprites/panel")->border, glm::vec4(24.f));
  // Four different numbers show that the sides keep their order of left, top, right, bottom; the
  // panel's equal ones could not.
  EXPECT_EQ(t.rt.Assets().Load<Sprite>("sprites/coin")->border, glm::vec4(2.f, 3.f, 4.f, 5.f));
  EXPECT_TRUE(t.rt.Assets().Errors().empty()) << Errors(t.rt);
}

// A loaded sprite holds its file, not its pixels, until a texture is made: a body that
// does not decode shows then, named, and gives no pixels.
TEST_F(UiAssetsTest, ASpriteDecodesItsFileOnlyWhenItsPixelsAreAskedFor) {
  std::ifstream in(dir_ / "sprites/coin.png", std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // In a PNG the data of a chunk follows directly after its four-letter type, so the pixel data
  // starts at idat + 4.
  const size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  std::string corrupt = png;
  corrupt[idat + 4] = '\xff';  // the zlib header of the pixels: chunks and image header stay sound
  corrupt[idat + 5] = '\xff';
  Write("sprites/corrupt.png", corrupt);

  palvo_test::TestRuntime t({dir_, {}, 1});
  InstallUi(t.rt);
  Sprite* coin = t.rt.Assets().Load<Sprite>("sprites/coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->image.Empty()) << "no pixels held while no texture needs them";
  // Decoded separately from the asset database, to have something to compare the sprite's size and
  // pixels with.
  const std::optional<Image> file = Image::Load((dir_ / "sprites/coin.png").string());
  ASSERT_TRUE(file);
  EXPECT_EQ(coin->Width(), file->width);
  EXPECT_EQ(coin->Height(), file->height);
  // Asking for pixels decodes the file at this point; size and content must match the direct load.
  const Image pixels = coin->Pixels();
  EXPECT_EQ(pixels.width, file->width);
  EXPECT_EQ(pixels.pixels, file->pixels);

  Sprite* broken = t.rt.Assets().Load<Sprite>("sprites/corrupt");
  // Loading reads no further than the header, so the damage goes unnoticed until the pixels are
  // asked for.
  ASSERT_NE(broken, nullptr) << "its header is readable: " << Errors(t.rt);
  EXPECT_EQ(broken->Width(), file->width);
  EXPECT_TRUE(broken->Pixels().Empty());
  // The failure comes after loading has succeeded, so it is looked for in the runtime's log, under
  // the file's name.
  EXPECT_TRUE(t.rt.GetLog().Memory().Contains(LogLevel::Error, "sprites/corrupt.png': cannot decode"));

  Sprite made;  // made in code: its own pixels
  // No file stands behind this sprite, so its size and pixels have to come from the image it
  // holds.
  made.image = Image(2, 3, {1, 0, 0, 1});
  EXPECT_EQ(made.Width(), 2);
  EXPECT_EQ(made.Pixels().pixels, made.image.pixels);
}

TEST(ShippedUiAssets, EverySpriteAndFontLoads) {
  palvo_test::TestRuntime t(palvo_test::UiOptions());
  InstallUi(t.rt);
  AssetDatabase& db = t.rt.Assets();
  int sprites = 0;
  for (const std::string& path : db.ResourcePaths("sprites")) {
    // Other files in the folder, such as the borders file, are not sprites.
    if (fs::path(path).extension() != ".png") continue;
    ++sprites;
    Sprite* s = db.Load<Sprite>(path);
    ASSERT_NE(s, nullptr) << path;
    // The limit is on the area, so a long, narrow image such as 512 x 128 passes too.
    EXPECT_LE(s->Width() * s->Height(), 256 * 256) << path << " is meant to stay small";
    EXPECT_EQ(s->Pixels().width, s->Width()) << path << " decodes (the loader reads only its header)";
  }
  // An empty or shortened listing would let the loop pass without checking much; this lower bound
  // catches that.
  EXPECT_GE(sprites, 14);
  EXPECT_EQ(db.Load<Sprite>("sprites/button")->border, glm::vec4(36, 36, 36, 40));
  ASSERT_NE(db.Load<FontAsset>("fonts/DejaVuSans"), nullptr);
  // The CJK fonts have no Latin of their own: they load as fallbacks, and every UI font
  // draws Chinese and Japanese through the first and Hangul through the second.
  ASSERT_NE(db.Load<FontAsset>("fonts/DroidSansFallbackFull"), nullptr);
  ASSERT_NE(db.Load<FontAsset>("fonts/HangulFallback"), nullptr);
  UiSystem* ui = t.rt.GetModule<UiSystem>();
  ASSERT_NE(ui, nullptr);
  // With no font given, the system's default is returned; the glyph checks below go through it and
  // so depend on the fallbacks loaded above.
  Font* font = ui->FontFor(nullptr);
  ASSERT_NE(font, nullptr);
  for (uint32_t cp : {0x65E5u, 0x30C8u, 0x9AD4u, 0x416u, 0xD55Cu, 0xAE00u}) EXPECT_TRUE(font->HasGlyph(cp)) << std::hex << cp;
  // The streamed part is evaluated only if the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(db.Errors().empty()) << db.Errors().front().ToString();
}

}  // namespace
