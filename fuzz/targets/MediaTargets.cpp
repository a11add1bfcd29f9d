// Font, image and sound files as the engine opens them.
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/FontAsset.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/setup/EngineRuntime.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/FuzzSupport.h"

namespace palvo_fuzz {

namespace {
// A runtime only for its log, so the loaders' messages stay off the console.
engine::Runtime& LogOnly() {
  static engine::EngineRuntime runtime{engine::RuntimeOptions{}};
  Quiet(runtime);
  return runtime;
}
}  // namespace

int font(const uint8_t* data, size_t size) {
  LogOnly();
  std::string error;
  std::unique_ptr<engine::FontAsset> asset = engine::FontAsset::FromBytes(std::vector<uint8_t>(data, data + size),
                                                                          "fuzz.ttf", error);
  if (engine::Font* layout = asset ? asset->LayoutFont() : nullptr) {
    // A font that opens is laid out too: glyph lookups read the tables the check let
    // through; and drawn, which reads the glyphs' outlines.
    std::vector<engine::UiQuad> quads;
    engine::TextStyle style;
    style.wrap = true;
    const char* const text = "Level 12 \xE2\x80\x94 Coins: 36 ?\n\xC3\xA9\xC3\xBC";
    layout->Layout(text, engine::PixelRect{0, 0, 300, 200}, style, quads);
    engine::NullRenderBackend backend;
    if (std::unique_ptr<engine::Font> drawn = engine::Font::FromFace(asset->Face(), &backend))
      drawn->Layout(text, engine::PixelRect{0, 0, 300, 200}, style, quads);
  }
  return 0;
}

int image(const uint8_t* data, size_t size) {
  LogOnly();
  (void)engine::Image::Decode(std::span<const uint8_t>(data, size), "fuzz.png");
  return 0;
}

int wav(const uint8_t* data, size_t size) {
  LogOnly();
  std::string error;
  (void)engine::AudioClip::Decode(std::span<const uint8_t>(data, size), "fuzz", "fuzz.wav", &error);
  return 0;
}

}  // namespace palvo_fuzz
