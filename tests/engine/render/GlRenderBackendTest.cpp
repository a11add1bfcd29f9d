// Draws through the real GL backend into a hidden window and reads the pixels back.
// Needs a display (run under xvfb-run); skipped without one.
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Log.h"
#include "engine/render/Primitives.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"
#include "support/HiddenWindow.h"

namespace engine {
namespace {

class GlRenderBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetCurrent(&log_);
    window_ = palvo_test::HiddenWindow(64, 48);
    if (!window_) GTEST_SKIP() << "no display, or no window with a GL 3.3 context";
    backend_ = GlRenderBackend::Create(*window_);
    ASSERT_TRUE(backend_) << "GL backend failed to start";
  }
  void TearDown() override {
    backend_.reset();
    window_.reset();
    Log::SetCurrent(nullptr);
  }

  static void ExpectPixel(const Image& image, int x, int y, glm::u8vec4 want, int tolerance = 2) {
    glm::u8vec4 got = image.At(x, y);
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(got[c], want[c], tolerance) << "pixel (" << x << "," << y << ") channel " << c;
  }

  Log log_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderBackend> backend_;
};

SceneView ClearView(Color clear, RenderTarget target = {}) {
  SceneView view;
  view.clearColor = clear;
  view.target = target;
  return view;
}

TEST_F(GlRenderBackendTest, UiQuadCoversItsRectFromTheTopLeft) {
  backend_->BeginFrame(64, 48);
  backend_->DrawScene(ClearView({1, 0, 0, 1}), {}, {});
  UiQuad quad;
  quad.rect = {10, 8, 20, 12};
  quad.color = {0, 1, 0, 1};
  UiQuad half;
  half.rect = {40, 30, 10, 10};
  half.color = {1, 1, 1, 0.5f};
  UiQuad clipped;
  clipped.rect = {0, 40, 64, 8};
  clipped.color = {0, 0, 1, 1};
  clipped.clip = PixelRect{0, 40, 32, 8};
  UiQuad quads[] = {quad, half, clipped};
  backend_->DrawUi(RenderTarget::Window(), quads);
  backend_->EndFrame();

  Image image = backend_->ReadPixels(RenderTarget::Window());
  ASSERT_EQ(image.width, 64);
  ASSERT_EQ(image.height, 48);
  const glm::u8vec4 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  ExpectPixel(image, 10, 8, green);
  ExpectPixel(image, 29, 19, green);
  ExpectPixel(image, 9, 8, red);
  ExpectPixel(image, 10, 7, red);
  ExpectPixel(image, 30, 19, red);
  ExpectPixel(image, 29, 20, red);
  ExpectPixel(image, 45, 35, {255, 128, 128, 255});  // half white over red
  ExpectPixel(image, 5, 44, blue);
  ExpectPixel(image, 40, 44, red);  // outside the clip rect
}

TEST_F(GlRenderBackendTest, InvisibleQuadsAreNotDrawnAndChangeNothing) {
  const uint8_t white[] = {255, 255, 255, 255};
  TextureHandle texture = backend_->CreateTexture(1, 1, white);
  UiQuad fade;  // a full-screen panel faded out, as screens keep them
  fade.rect = {0, 0, 64, 48};
  fade.color = {0, 0, 0, 0};
  UiQuad blocker = fade;
  blocker.texture = texture;
  blocker.color = {1, 1, 1, 0.001f};  // rounds to no alpha at all
  UiQuad mark;
  mark.rect = {8, 8, 8, 8};
  mark.color = {0, 1, 0, 1};
  RenderTextureHandle rt = backend_->CreateRenderTexture(64, 48);
  for (RenderTarget target : {RenderTarget::Window(), RenderTarget::Texture(rt)}) {
    backend_->BeginFrame(64, 48);
    backend_->DrawScene(ClearView({1, 0, 0, 0.5f}, target), {}, {});
    UiQuad only[] = {fade, blocker};
    backend_->DrawUi(target, only);
    EXPECT_EQ(backend_->FrameStats().drawCalls, 0);
    UiQuad quads[] = {fade, mark, blocker};
    backend_->DrawUi(target, quads);
    EXPECT_EQ(backend_->FrameStats().drawCalls, 1);
    backend_->EndFrame();
    Image image = backend_->ReadPixels(target);
    ExpectPixel(image, 2, 2, {255, 0, 0, 128});  // colour and coverage as cleared
    ExpectPixel(image, 10, 10, {0, 255, 0, 255});
  }
}

// The picture any batching must reproduce: each quad drawn by itself, in list order.
Image DrawnOneByOne(RenderBackend& backend, std::span<const UiQuad> quads) {
  backend.BeginFrame(64, 48);
  backend.DrawScene(ClearView({0.1f, 0.1f, 0.1f, 1}), {}, {});
  for (const UiQuad& q : quads) backend.DrawUi(RenderTarget::Window(), std::span(&q, 1));
  backend.EndFrame();
  return backend.ReadPixels(RenderTarget::Window());
}

Image DrawnTogether(GlRenderBackend& backend, std::span<const UiQuad> quads, int& drawCalls) {
  backend.BeginFrame(64, 48);
  backend.DrawScene(ClearView({0.1f, 0.1f, 0.1f, 1}), {}, {});
  backend.DrawUi(RenderTarget::Window(), quads);
  drawCalls = backend.FrameStats().drawCalls;
  backend.EndFrame();
  return backend.ReadPixels(RenderTarget::Window());
}

UiQuad Quad(PixelRect rect, TextureHandle texture, Color color = {1, 1, 1, 1}) {
  UiQuad q;
  q.rect = rect;
  q.texture = texture;
  q.color = color;
  return q;
}

TEST_F(GlRenderBackendTest, UiQuadsJoinEarlierDrawsOnlyPastQuadsTheyDoNotOverlap) {
  const uint8_t bluish[] = {40, 80, 200, 255, 60, 90, 220, 255, 20, 70, 180, 255, 50, 100, 240, 255};
  const uint8_t greenish[] = {0, 255, 0, 128, 30, 200, 0, 160, 0, 180, 60, 100, 10, 240, 20, 200};
  TextureHandle x = backend_->CreateTexture(2, 2, bluish);
  TextureHandle y = backend_->CreateTexture(2, 2, greenish);
  const UiQuad quads[] = {
      // A row alternating between the two textures, edge to edge: two draws.
      Quad({0, 0, 16, 16}, x), Quad({16, 0, 16, 16}, y), Quad({32, 0, 16, 16}, x), Quad({48, 0, 16, 16}, y),
      // Below it, each over the one before: the last may not move under its neighbour.
      Quad({8, 24, 16, 16}, x), Quad({16, 28, 16, 16}, y), Quad({20, 30, 16, 16}, x),
      // A small plain quad rides along with the draw it lands on.
      Quad({26, 34, 8, 8}, {}, {1, 0, 0, 0.5f}),
  };
  int drawCalls = 0;
  Image together = DrawnTogether(*backend_, quads, drawCalls);
  EXPECT_EQ(drawCalls, 3);
  Image alone = DrawnOneByOne(*backend_, quads);
  EXPECT_TRUE(together.pixels == alone.pixels) << "batched quads draw other pixels than one by one";
  ExpectPixel(together, 22, 31, {50, 90, 210, 255}, 40);  // the opaque quad over the translucent one
}

TEST_F(GlRenderBackendTest, LargeQuadsSamplingOnlyWhiteDrawPlainAndAlike) {
  // 8 x 8: a red ring two texels wide around four by four white ones.
  std::vector<uint8_t> ring(8 * 8 * 4);
  for (int ty = 0; ty < 8; ++ty)
    for (int tx = 0; tx < 8; ++tx) {
      const bool white = tx >= 2 && tx < 6 && ty >= 2 && ty < 6;
      uint8_t* t = &ring[static_cast<size_t>(ty * 8 + tx) * 4];
      t[0] = 255, t[1] = t[2] = white ? 255 : 0, t[3] = 255;
    }
  TextureHandle texture = backend_->CreateTexture(8, 8, ring);
  // The same picture after an update, which the backend no longer looks into: always
  // sampled, so it draws the reference.
  TextureHandle sampled = backend_->CreateTexture(8, 8, ring);
  backend_->UpdateTexture(sampled, 0, 0, 8, 8, ring);
  struct Case {
    const char* name;
    glm::vec4 uv;
    int drawCalls;  // 3: the large quad drew on its own, plain; 1: with the others, sampled
  };
  const Case cases[] = {
      {"inside the white", {2.5f / 8, 2.5f / 8, 5.5f / 8, 5.5f / 8}, 3},
      {"flipped, inside the white", {5.5f / 8, 5.5f / 8, 2.5f / 8, 2.5f / 8}, 3},
      {"the white texels exactly: filtering reaches the ring", {2.0f / 8, 2.0f / 8, 6.0f / 8, 6.0f / 8}, 1},
      {"across the ring", {0, 0, 1, 1}, 1},
  };
  const Color tint{0.2f, 0.6f, 1, 0.8f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = [&](TextureHandle t) {
      UiQuad large = Quad({0, 0, 48, 32}, t, tint);
      large.uv = c.uv;
      return std::vector<UiQuad>{Quad({0, 40, 4, 4}, t), large, Quad({40, 28, 8, 8}, t)};
    };
    int drawCalls = 0;
    Image together = DrawnTogether(*backend_, list(texture), drawCalls);
    EXPECT_EQ(drawCalls, c.drawCalls);
    Image reference = DrawnOneByOne(*backend_, list(sampled));
    EXPECT_TRUE(together.pixels == reference.pixels) << "drawn plain, the quad looks otherwise than sampled";
  }
  // Painted over since it was made: sampled again, red shows.
  std::vector<uint8_t> red(4 * 4 * 4, 0);
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  backend_->UpdateTexture(texture, 2, 2, 4, 4, red);
  UiQuad large = Quad({0, 0, 48, 32}, texture);
  large.uv = cases[0].uv;
  int drawCalls = 0;
  Image image = DrawnTogether(*backend_, std::span(&large, 1), drawCalls);
  ExpectPixel(image, 24, 16, {255, 0, 0, 255});
}

TEST_F(GlRenderBackendTest, PlainQuadsAreNotDrawnUnderLaterOpaqueOnes) {
  const uint8_t pattern[] = {200, 30, 30, 255, 30, 200, 30, 128, 30, 30, 200, 255, 200, 200, 30, 60};
  TextureHandle texture = backend_->CreateTexture(2, 2, pattern);
  const uint8_t grey[] = {90, 90, 90, 200};
  TextureHandle label = backend_->CreateTexture(1, 1, grey);
  const Color dim{0.05f, 0.1f, 0.2f, 0.85f}, panel{0.9f, 0.8f, 0.7f, 1}, card{0.3f, 0.6f, 0.3f, 1};
  UiQuad rotated = Quad({16, 8, 32, 32}, {}, panel);
  rotated.rotation = 0.5f;
  UiQuad clipped = Quad({0, 0, 64, 48}, {}, panel);
  clipped.clip = PixelRect{0, 0, 10, 10};
  struct Case {
    const char* name;
    std::vector<UiQuad> quads;
    float hidden;       // pixels left undrawn
    int drawCalls = 0;  // when it matters
  };
  // A card: a panel, a textured frame over its top edge, an inner panel that leaves only
  // thin strips of the first showing, a label on it.
  auto cardAt = [&](float x) {
    return std::vector<UiQuad>{Quad({x, 0, 32, 48}, {}, panel), Quad({x, 0, 32, 4}, texture),
                               Quad({x + 2, 4, 28, 40}, {}, card), Quad({x + 8, 10, 8, 8}, label)};
  };
  std::vector<UiQuad> cards = cardAt(0);
  for (const UiQuad& q : cardAt(32)) cards.push_back(q);
  const Case cases[] = {
      // A dimmed backdrop, a window over it, a card in the window, a label on the card:
      // the backdrop is cut around the window, the window around the card.
      {"window over a backdrop",
       {Quad({0, 0, 64, 48}, {}, dim), Quad({4, 2, 56, 44}, {}, panel), Quad({10, 8, 30, 20}, texture),
        Quad({8, 6, 40, 30}, {}, card), Quad({14, 12, 8, 8}, texture)},
       56 * 44 + 40 * 30},
      {"an opaque quad sticking out over two edges", {Quad({0, 0, 40, 30}, {}, dim), Quad({20, 10, 44, 38}, {}, panel)},
       20 * 20},
      {"only later quads hide", {Quad({6, 4, 52, 40}, {}, panel), Quad({0, 0, 64, 48}, {}, dim)}, 0},
      {"translucent, rotated and clipped quads hide nothing",
       {Quad({0, 0, 64, 48}, {}, dim), Quad({6, 4, 52, 40}, {}, {1, 1, 1, 0.9f}), rotated, clipped}, 0},
      // The strips keep to the panels' draw: riding along with the first card's label,
      // they would keep the second card's frame from joining the first one's.
      {"cards side by side", cards, 2 * 28 * 40, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int drawCalls = 0;
    Image together = DrawnTogether(*backend_, c.quads, drawCalls);
    EXPECT_FLOAT_EQ(backend_->FrameStats().uiPixelsHidden, c.hidden);
    if (c.drawCalls) {
      EXPECT_EQ(drawCalls, c.drawCalls);
    }
    Image alone = DrawnOneByOne(*backend_, c.quads);
    EXPECT_TRUE(together.pixels == alone.pixels) << "cut around what hides it, a quad draws other pixels";
  }
}

// Glyph pages are kept one byte a texel; drawn, they must look as the white RGBA form,
// after a block is written too, and a block of the wrong size is refused.
TEST_F(GlRenderBackendTest, CoverageTexturesDrawAsWhiteAtTheirAlpha) {
  std::vector<uint8_t> coverage(8 * 8), rgba(8 * 8 * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = rgba[i * 4 + 3] = static_cast<uint8_t>(i * 4);
  const TextureOptions smooth{true, false, TextureFormat::Coverage8};
  TextureHandle glyphs = backend_->CreateTexture(8, 8, coverage, smooth);
  TextureHandle white = backend_->CreateTexture(8, 8, rgba);
  ASSERT_TRUE(glyphs && white);
  const std::vector<uint8_t> block{255, 0, 90, 255, 30, 200};
  std::vector<uint8_t> wideBlock;
  for (uint8_t a : block) wideBlock.insert(wideBlock.end(), {255, 255, 255, a});
  backend_->UpdateTexture(glyphs, 5, 1, 3, 2, block);
  backend_->UpdateTexture(white, 5, 1, 3, 2, wideBlock);
  backend_->UpdateTexture(glyphs, 0, 0, 2, 2, wideBlock);  // RGBA bytes for a coverage block
  EXPECT_FALSE(backend_->CreateTexture(8, 8, rgba, smooth));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "UpdateTexture: a 2x2 block at (0, 0) with 24 bytes"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, "CreateTexture: 256 bytes do not make a 8x8 image of 1 bytes"));

  const Color tint{0.9f, 0.6f, 0.2f, 0.8f};
  UiQuad sampled = Quad({4, 4, 40, 32}, glyphs, tint), reference = Quad({4, 4, 40, 32}, white, tint);
  UiQuad corner = sampled, refCorner = reference;
  corner.rect = refCorner.rect = {48, 4, 12, 12};
  corner.uv = refCorner.uv = {0.5f, 0, 1, 0.4f};
  const UiQuad coverageQuads[] = {sampled, corner}, whiteQuads[] = {reference, refCorner};
  Image drawn = DrawnOneByOne(*backend_, coverageQuads);
  Image expected = DrawnOneByOne(*backend_, whiteQuads);
  EXPECT_TRUE(drawn.pixels == expected.pixels) << "a coverage texture draws otherwise than its white RGBA form";
  ExpectPixel(drawn, 42, 34, {186, 126, 45, 255}, 8);  // coverage 252 of the tint over the background
}

// Large plain quads of full alpha are drawn without blending; the rest still blend.
TEST_F(GlRenderBackendTest, OpaquePlainQuadsDrawUnblendedAndTheRestStillBlend) {
  const uint8_t grey[] = {128, 128, 128, 255};
  TextureHandle texture = backend_->CreateTexture(1, 1, grey);
  const UiQuad quads[] = {
      Quad({0, 0, 32, 48}, {}, {1, 0, 0, 1}),         // opaque: its colour
      Quad({32, 0, 32, 48}, {}, {0, 0, 1, 0.5f}),     // half over the clear colour
      Quad({8, 8, 16, 16}, texture, {1, 1, 1, 0.5f}), // textured, half over the red
      Quad({40, 8, 16, 16}, {}, {0, 1, 0, 1}),        // opaque over the blue half
      Quad({44, 12, 4, 4}, {}, {1, 1, 1, 0.5f}),      // small, half over the green
  };
  int drawCalls = 0;
  Image image = DrawnTogether(*backend_, quads, drawCalls);
  ExpectPixel(image, 2, 2, {255, 0, 0, 255});
  ExpectPixel(image, 60, 2, {13, 13, 140, 255});
  ExpectPixel(image, 12, 12, {191, 64, 64, 255});
  ExpectPixel(image, 52, 20, {0, 255, 0, 255});
  ExpectPixel(image, 45, 13, {128, 255, 128, 255});
}

TEST_F(GlRenderBackendTest, TexturesAndRenderTexturesKeepTheirTopRowUp) {
  // Top row red, bottom row green.
  const uint8_t pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  TextureHandle texture = backend_->CreateTexture(2, 2, pixels, {false, false});
  ASSERT_TRUE(texture);
  RenderTextureHandle rt = backend_->CreateRenderTexture(32, 32);
  ASSERT_TRUE(rt);

  backend_->BeginFrame(64, 48);
  backend_->DrawScene(ClearView({0, 0, 1, 1}, RenderTarget::Texture(rt)), {}, {});
  UiQuad sprite;
  sprite.rect = {0, 0, 16, 16};
  sprite.texture = texture;
  backend_->DrawUi(RenderTarget::Texture(rt), std::span(&sprite, 1));

  Image offscreen = backend_->ReadPixels(RenderTarget::Texture(rt));
  ASSERT_EQ(offscreen.width, 32);
  ExpectPixel(offscreen, 4, 2, {255, 0, 0, 255});
  ExpectPixel(offscreen, 4, 12, {0, 255, 0, 255});
  ExpectPixel(offscreen, 24, 24, {0, 0, 255, 255});

  // The render texture drawn on the window the same way up.
  backend_->DrawScene(ClearView({0, 0, 0, 1}), {}, {});
  UiQuad preview;
  preview.rect = {0, 0, 64, 48};
  preview.texture = backend_->RenderTextureColor(rt);
  backend_->DrawUi(RenderTarget::Window(), std::span(&preview, 1));
  backend_->EndFrame();
  Image window = backend_->ReadPixels(RenderTarget::Window());
  ExpectPixel(window, 4, 2, {255, 0, 0, 255});
  ExpectPixel(window, 4, 16, {0, 255, 0, 255});
  ExpectPixel(window, 60, 44, {0, 0, 255, 255});

  backend_->DestroyRenderTexture(rt);
  EXPECT_FALSE(backend_->IsValid(preview.texture));
  EXPECT_TRUE(backend_->ReadPixels(RenderTarget::Texture(rt)).Empty());
}

TEST_F(GlRenderBackendTest, SceneIntoARenderTextureKeepsAClearBackgroundTransparent) {
  RenderTextureHandle rt = backend_->CreateRenderTexture(40, 40);
  MeshHandle cube = backend_->CreateMesh(Primitives::Cube());
  SceneView view = ClearView({0, 0, 0, 0}, RenderTarget::Texture(rt));
  view.view = glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), glm::vec3(0, 1, 0));
  view.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  DrawItem item;
  item.mesh = cube;
  item.lit = false;
  item.color = {1, 0, 1, 1};
  // A half-transparent quad in front of the cube's top edge, over the background too.
  MeshHandle quad = backend_->CreateMesh(Primitives::Quad());
  DrawItem glass;
  glass.mesh = quad;
  glass.lit = false;
  glass.cullBack = false;
  glass.color = {1, 1, 1, 0.5f};
  glass.model = glm::translate(glm::mat4(1), glm::vec3(0, 0.5f, 1));
  DrawItem items[] = {glass, item};  // blended first in the list: drawn after anyway
  backend_->BeginFrame(64, 48);
  backend_->DrawScene(view, items, {});
  backend_->EndFrame();
  Image image = backend_->ReadPixels(RenderTarget::Texture(rt));
  ExpectPixel(image, 20, 25, {255, 0, 255, 255});
  ExpectPixel(image, 1, 1, {0, 0, 0, 0});
  ExpectPixel(image, 20, 17, {255, 128, 255, 255});  // glass over the cube
  ExpectPixel(image, 20, 9, {128, 128, 128, 128});   // glass over nothing: half covered
}

TEST_F(GlRenderBackendTest, TexturedMeshesSampleTheirUvWindow) {
  // 2 x 2 texels: red, green on top; blue, white below.
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  TextureHandle texture = backend_->CreateTexture(2, 2, pixels, {false, false});
  MeshHandle quad = backend_->CreateMesh(Primitives::Quad());
  SceneView view = ClearView({0, 0, 0, 1});
  // A left-handed camera at z = -2 looking along +Z: it sees the quad's front with +X to
  // the right, the way game data expects.
  view.view = glm::lookAt(glm::vec3(0, 0, 2), glm::vec3(0), glm::vec3(0, 1, 0)) *
              glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  view.projection = glm::perspective(glm::radians(60.0f), 64.0f / 48.0f, 0.1f, 100.0f);
  DrawItem item;
  item.mesh = quad;
  item.texture = texture;
  item.lit = false;
  struct Case {
    const char* name;
    glm::vec2 offset, scale;
    glm::u8vec4 left, right;  // colours left and right of the centre, top half
  };
  const Case cases[] = {
      {"whole", {0, 0}, {1, 1}, {255, 0, 0, 255}, {0, 255, 0, 255}},
      {"right column", {0.5f, 0}, {0.5f, 1}, {0, 255, 0, 255}, {0, 255, 0, 255}},
      {"bottom row", {0, 0.5f}, {1, 0.5f}, {0, 0, 255, 255}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item.uvOffset = c.offset;
    item.uvScale = c.scale;
    backend_->BeginFrame(64, 48);
    backend_->DrawScene(view, std::span(&item, 1), {});
    backend_->EndFrame();
    Image image = backend_->ReadPixels(RenderTarget::Window());
    ExpectPixel(image, 28, 20, c.left);
    ExpectPixel(image, 36, 20, c.right);
  }
}

// A unit cube 3 units in front of a right-handed camera, its +Z face towards it.
struct CubeCase {
  const char* name;
  glm::vec3 lightDirection;
  bool fog;
  glm::u8vec4 centre;
};

TEST_F(GlRenderBackendTest, LitCubeShadesByLightAmbientAndFog) {
  MeshHandle cube = backend_->CreateMesh(Primitives::Cube());
  ASSERT_TRUE(cube);
  const Color colour{0.5f, 0.25f, 0.1f, 1};
  const CubeCase cases[] = {
      // Face lit head on: colour * (ambient 0.2 + light 1).
      {"lit", {0, 0, -1}, false, {153, 77, 31, 255}},
      // Light from behind: ambient only.
      {"ambient", {0, 0, 1}, false, {26, 13, 5, 255}},
      // Linear fog complete at 1 unit: all fog colour.
      {"fog", {0, 0, -1}, true, {0, 255, 255, 255}},
  };
  for (const CubeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneView view = ClearView({0, 0, 0, 1});
    view.view = glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), glm::vec3(0, 1, 0));
    view.projection = glm::perspective(glm::radians(60.0f), 64.0f / 48.0f, 0.1f, 100.0f);
    view.ambient = {0.2f, 0.2f, 0.2f, 1};
    view.light.direction = c.lightDirection;
    view.fog.enabled = c.fog;
    view.fog.color = {0, 1, 1, 1};
    view.fog.start = 0;
    view.fog.end = 1;
    DrawItem item;
    item.mesh = cube;
    item.color = colour;
    // A second, small cube above the first shows which way is up.
    DrawItem above = item;
    above.model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, 1.2f, 0)), glm::vec3(0.2f));
    DrawItem items[] = {item, above};
    backend_->BeginFrame(64, 48);
    backend_->DrawScene(view, items, {});
    backend_->EndFrame();
    Image image = backend_->ReadPixels(RenderTarget::Window());
    ExpectPixel(image, 32, 24, c.centre, 3);
    ExpectPixel(image, 2, 2, {0, 0, 0, 255});
    // The small cube lands in the upper part of the picture, not the lower.
    int aboveRow = 24 - static_cast<int>(1.2f / (3 * std::tan(glm::radians(30.0f))) * 24);
    EXPECT_NE(image.At(32, aboveRow), (glm::u8vec4{0, 0, 0, 255}));
    EXPECT_EQ(image.At(32, 48 - aboveRow), (glm::u8vec4{0, 0, 0, 255}));
  }
}

// Announced with the frame's interface, an opaque plain quad leaves out the meshes
// wholly under it, and only those; the picture is the one drawn without the notice.
TEST_F(GlRenderBackendTest, MeshesWhollyUnderAnnouncedOpaqueUiAreLeftOut) {
  MeshHandle cube = backend_->CreateMesh(Primitives::Cube());
  ASSERT_TRUE(cube);
  SceneView view = ClearView({0, 0, 0, 1});
  view.view = glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), glm::vec3(0, 1, 0));
  view.projection = glm::perspective(glm::radians(60.0f), 64.0f / 48.0f, 0.1f, 100.0f);
  view.ambient = {0.3f, 0.3f, 0.3f, 1};
  DrawItem centre;
  centre.mesh = cube;
  centre.color = {0.8f, 0.4f, 0.2f, 1};
  DrawItem corner = centre;  // small, at the top left of the picture
  corner.model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(-1.6f, 1.2f, 0)), glm::vec3(0.2f));
  DrawItem items[] = {centre, corner};
  const Color panel{0.9f, 0.85f, 0.7f, 1};
  struct Case {
    const char* name;
    std::vector<UiQuad> quads;
    int underUi;
  };
  const Case cases[] = {
      {"a window over the middle", {Quad({14, 3, 38, 42}, {}, panel)}, 1},  // the big cube only
      {"a bar along the top", {Quad({0, 0, 64, 16}, {}, panel)}, 1},       // the small one only
      {"both", {Quad({14, 3, 38, 42}, {}, panel), Quad({0, 0, 64, 16}, {}, panel)}, 2},
      {"the window translucent", {Quad({14, 3, 38, 42}, {}, {0.9f, 0.85f, 0.7f, 0.9f})}, 0},
      {"a window over part of the cube", {Quad({20, 10, 32, 32}, {}, panel)}, 0},
      {"a bar along the bottom", {Quad({0, 32, 64, 16}, {}, panel)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto draw = [&](bool announce) {
      backend_->BeginFrame(64, 48);
      if (announce) backend_->WillDrawUi(RenderTarget::Window(), c.quads);
      backend_->DrawScene(view, items, {});
      backend_->DrawUi(RenderTarget::Window(), c.quads);
      backend_->EndFrame();
      return backend_->ReadPixels(RenderTarget::Window());
    };
    const Image plain = draw(false);
    EXPECT_EQ(backend_->FrameStats().meshesUnderUi, 0);
    const Image announced = draw(true);
    EXPECT_EQ(backend_->FrameStats().meshesUnderUi, c.underUi);
    EXPECT_EQ(backend_->FrameStats().meshesDrawn, 2 - c.underUi);
    EXPECT_TRUE(announced.pixels == plain.pixels) << "leaving meshes out changed the picture";
  }
}

// A quad faces -Z: seen from that side it shows, from behind it is culled, whatever the
// handedness of the camera or a mirroring scale on the model.
struct FacingCase {
  const char* name;
  glm::mat4 view;
  glm::mat4 model;
  bool visible;
};

TEST_F(GlRenderBackendTest, BackFacesCullWhateverTheHandedness) {
  const glm::mat4 flipZ = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  const glm::mat4 mirrorX = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
  const glm::vec3 up(0, 1, 0);
  // The left-handed views place the camera at world z = -3 (resp. +3) with z flipped.
  const FacingCase cases[] = {
      {"right-handed, in front", glm::lookAt(glm::vec3(0, 0, -3), glm::vec3(0), up), glm::mat4(1), true},
      {"right-handed, behind", glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), up), glm::mat4(1), false},
      {"left-handed, in front", glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), up) * flipZ, glm::mat4(1), true},
      {"left-handed, behind", glm::lookAt(glm::vec3(0, 0, -3), glm::vec3(0), up) * flipZ, glm::mat4(1), false},
      {"mirrored model, in front", glm::lookAt(glm::vec3(0, 0, -3), glm::vec3(0), up), mirrorX, true},
      {"mirrored model, behind", glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), up), mirrorX, false},
  };
  MeshHandle quad = backend_->CreateMesh(Primitives::Quad());
  ASSERT_TRUE(quad);
  for (const FacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneView view = ClearView({0, 0, 0, 1});
    view.view = c.view;
    view.projection = glm::perspective(glm::radians(60.0f), 64.0f / 48.0f, 0.1f, 100.0f);
    DrawItem item;
    item.mesh = quad;
    item.model = c.model;
    item.lit = false;
    backend_->BeginFrame(64, 48);
    backend_->DrawScene(view, std::span(&item, 1), {});
    backend_->EndFrame();
    glm::u8vec4 want = c.visible ? glm::u8vec4{255, 255, 255, 255} : glm::u8vec4{0, 0, 0, 255};
    ExpectPixel(backend_->ReadPixels(RenderTarget::Window()), 32, 24, want);
  }
}

TEST_F(GlRenderBackendTest, OutOfViewMeshesAreSkippedAndTheRestShareADraw) {
  MeshHandle cube = backend_->CreateMesh(Primitives::Cube());
  SceneView view = ClearView({0, 0, 0, 1});
  view.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
  view.projection = glm::perspective(glm::radians(60.0f), 64.0f / 48.0f, 0.1f, 100.0f);
  std::vector<DrawItem> items;
  for (int i = 0; i < 10; ++i) {
    DrawItem item;
    item.mesh = cube;
    item.model = glm::translate(glm::mat4(1), glm::vec3(static_cast<float>(i - 5), 0, 0));
    items.push_back(item);
  }
  DrawItem aside = items[0];
  aside.model = glm::translate(glm::mat4(1), glm::vec3(40, 0, 0));
  DrawItem behind = items[0];
  behind.model = glm::translate(glm::mat4(1), glm::vec3(0, 0, 20));
  // Its centre is out of view but a scaled-up cube still reaches into it.
  DrawItem large = items[0];
  large.model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(-14, 0, 0)), glm::vec3(8));
  items.insert(items.end(), {aside, behind, large});
  backend_->BeginFrame(64, 48);
  backend_->DrawScene(view, items, {});
  backend_->EndFrame();
  EXPECT_EQ(backend_->FrameStats().meshesDrawn, 11);
  EXPECT_EQ(backend_->FrameStats().meshesCulled, 2);
  EXPECT_EQ(backend_->FrameStats().drawCalls, 1);
  EXPECT_NE(backend_->ReadPixels(RenderTarget::Window()).At(0, 24), (glm::u8vec4{0, 0, 0, 255}));
}

// Stand-ins told apart by where they draw: level 1 a cube off to the right, level 2 one
// off to the left, beside a sphere of radius 0.5 at the centre.
TEST_F(GlRenderBackendTest, SmallItemsDrawTheirCoarserStandIns) {
  auto offsetCube = [](float x) {
    MeshData m = Primitives::Cube();
    for (glm::vec3& p : m.positions) p.x += x;
    return m;
  };
  MeshHandle sphere = backend_->CreateMesh(Primitives::Sphere());
  MeshHandle right = backend_->CreateMesh(offsetCube(1));
  MeshHandle left = backend_->CreateMesh(offsetCube(-1));
  MeshHandle gone = backend_->CreateMesh(offsetCube(-1));
  backend_->DestroyMesh(gone);
  SceneView view = ClearView({0, 0, 0, 1});
  view.projection = glm::perspective(glm::radians(60.0f), 64.0f / 48.0f, 0.1f, 100.0f);
  view.ambient = {1, 1, 1, 1};
  // 48 pixels high at 60 degrees: a radius of 0.5 is 20.8 pixels at depth 1.
  struct Case {
    float depth;
    MeshHandle coarsest;
    int coarserDrawn;
    int litX;  // where the drawn mesh is, on the middle row
    int darkX;
  } cases[] = {
      {1, left, 0, 32, 0},    // 20.8 pixels: the sphere itself
      {2, left, 1, 52, 32},   // 10.4: level 1
      {5, left, 1, 24, 32},   // 4.2: level 2
      {5, gone, 0, 32, 24},   // level 2 is gone: the sphere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth);
    DrawItem item;
    item.mesh = sphere;
    item.coarser[0] = right;
    item.coarser[1] = c.coarsest;
    item.model = glm::translate(glm::mat4(1), glm::vec3(0, 0, -c.depth));
    backend_->BeginFrame(64, 48);
    backend_->DrawScene(view, std::span(&item, 1), {});
    backend_->EndFrame();
    EXPECT_EQ(backend_->FrameStats().meshesDrawn, 1);
    EXPECT_EQ(backend_->FrameStats().meshesCoarser, c.coarserDrawn);
    Image image = backend_->ReadPixels(RenderTarget::Window());
    EXPECT_NE(image.At(c.litX, 24), (glm::u8vec4{0, 0, 0, 255}));
    ExpectPixel(image, c.darkX, 24, {0, 0, 0, 255});
  }
}

TEST_F(GlRenderBackendTest, BillboardsAndStaleHandles) {
  MeshHandle cube = backend_->CreateMesh(Primitives::Cube());
  backend_->DestroyMesh(cube);
  SceneView view = ClearView({0, 0, 0, 1});
  view.view = glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), glm::vec3(0, 1, 0));
  view.projection = glm::perspective(glm::radians(60.0f), 64.0f / 48.0f, 0.1f, 100.0f);
  DrawItem stale;
  stale.mesh = cube;
  Billboard particle;
  particle.color = {1, 1, 0, 1};
  particle.size = 0.5f;
  backend_->BeginFrame(64, 48);
  backend_->DrawScene(view, std::span(&stale, 1), std::span(&particle, 1));
  backend_->DrawScene(view, std::span(&stale, 1), {});
  backend_->EndFrame();
  Image image = backend_->ReadPixels(RenderTarget::Window());
  ExpectPixel(image, 32, 24, {0, 0, 0, 255});  // the second pass cleared the billboard
  size_t errors = 0;
  for (const auto& e : log_.Memory().Entries())
    if (e.level == LogLevel::Error && e.text.find("missing mesh") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1u) << "a stale mesh is reported once, not every draw";

  backend_->BeginFrame(64, 48);
  backend_->DrawScene(view, {}, std::span(&particle, 1));
  backend_->EndFrame();
  image = backend_->ReadPixels(RenderTarget::Window());
  ExpectPixel(image, 32, 24, {255, 255, 0, 255});
  ExpectPixel(image, 2, 2, {0, 0, 0, 255});
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A shown window is drawn straight into its framebuffer, which counts rows from the
// bottom; the back buffer counts them from the top. The same frame must come out the
// same both ways: orientation, viewport, clip rects, culling of mirrored meshes.
TEST(GlRenderBackendShownWindowTest, DrawsStraightToTheWindowAsThroughTheBackBuffer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  Log log;
  log.Console().SetMinimum(LogLevel::Exception);
  Log::SetCurrent(&log);
  WindowOptions options;
  options.width = 64;
  options.height = 48;
  options.resizable = false;
  std::unique_ptr<Window> window = Window::Create(options);
  if (!window) GTEST_SKIP() << "no window with a GL 3.3 context";
  if (window->DrawableSize() != glm::ivec2(64, 48)) GTEST_SKIP() << "the window system resized the window";
  std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create(*window);
  ASSERT_TRUE(backend);

  MeshHandle cube = backend->CreateMesh(Primitives::Cube());
  SceneView view;
  view.clearColor = Color{0.1f, 0.2f, 0.3f, 1};
  view.viewport = {4, 2, 56, 40};  // a rect off the centre, top-left origin
  view.view = glm::lookAt(glm::vec3(0, 0, 4), glm::vec3(0), glm::vec3(0, 1, 0));
  view.projection = glm::perspective(glm::radians(60.0f), 56.0f / 40.0f, 0.1f, 100.0f);
  view.ambient = {0.3f, 0.3f, 0.3f, 1};
  view.light.direction = {0.3f, -0.5f, -1};
  DrawItem left;
  left.mesh = cube;
  left.color = {0.9f, 0.4f, 0.1f, 1};
  left.model = glm::translate(glm::mat4(1), glm::vec3(-1.2f, 0.6f, 0));
  DrawItem mirrored = left;  // turned inside out by its scale: culling must follow
  mirrored.color = {0.2f, 0.8f, 0.3f, 1};
  mirrored.model = glm::scale(glm::translate(glm::mat4(1), glm::vec3(1.2f, -0.5f, 0)), glm::vec3(-1, 1, 1));
  DrawItem items[] = {left, mirrored};
  Billboard spark;
  spark.position = {0, 0.9f, 0.5f};
  spark.size = 0.4f;
  spark.color = {1, 1, 0, 1};
  UiQuad corner;
  corner.rect = {0, 0, 12, 6};
  corner.color = {1, 0, 1, 1};
  UiQuad clipped;
  clipped.rect = {30, 30, 30, 14};
  clipped.color = {1, 1, 1, 0.5f};
  clipped.clip = PixelRect{40, 36, 30, 30};
  UiQuad quads[] = {corner, clipped};

  auto draw = [&](bool keep) {
    if (keep) backend->KeepNextWindowFrame();
    backend->BeginFrame(64, 48);
    EXPECT_EQ(backend->DrawsWindowDirectly(), !keep);
    backend->DrawScene(view, items, std::span(&spark, 1));
    backend->DrawUi(RenderTarget::Window(), quads);
    Image image = backend->ReadPixels(RenderTarget::Window());  // before the swap: defined either way
    backend->EndFrame();
    return image;
  };
  const Image direct = draw(false);
  const Image buffered = draw(true);
  ASSERT_EQ(direct.width, 64);
  ASSERT_EQ(direct.height, 48);
  ASSERT_EQ(buffered.width, 64);
  int differing = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      glm::u8vec4 a = direct.At(x, y), b = buffered.At(x, y);
      for (int c = 0; c < 3; ++c)  // the window's framebuffer may keep no alpha
        if (std::abs(a[c] - b[c]) > 2) {
          if (++differing <= 5) ADD_FAILURE() << "pixel (" << x << "," << y << ") channel " << c << ": " << int(a[c]) << " drawn straight, " << int(b[c]) << " through the back buffer";
          break;
        }
    }
  EXPECT_EQ(differing, 0);
  // And the picture is the right way up: the magenta corner at the top left.
  EXPECT_EQ(direct.At(1, 1), (glm::u8vec4{255, 0, 255, direct.At(1, 1).a}));
  EXPECT_NE(direct.At(1, 46), direct.At(1, 1));
  backend.reset();
  window.reset();
  Log::SetCurrent(nullptr);
}

}  // namespace
}  // namespace engine
