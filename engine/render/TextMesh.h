#pragma once
// Text in the world: a line (or lines, split at '\n') of a TrueType font drawn on the
// object's XY plane, facing -Z, so a camera looking along +Z reads it left to right. It
// is drawn unlit and blended, seen from both sides, fogged like the meshes around it.
//
// Size: the font is laid out at fontSize pixels and each pixel is characterSize / 10
// world units, so fontSize 10 with characterSize 1 is an em of one unit. The anchor
// places the block about the object's origin (MiddleCenter centres it).
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Font.h"
#include "engine/render/FontAsset.h"
#include "engine/render/RenderHandles.h"

namespace engine {

class TextMesh final : public Behaviour {
 public:
  static void Describe(TypeBuilder<TextMesh>& t);

  std::string text;                              // UTF-8
  Ref<FontAsset> font;                           // = none: the default font
  int fontSize = 32;                             // = 32, pixels the glyphs are laid out at
  float characterSize = 1;                       // = 1, world units per 10 pixels
  TextAnchor anchor = TextAnchor::MiddleCenter;  // = MiddleCenter
  float lineSpacing = 1;                         // = 1
  Color color{1, 1, 1, 1};                       // = white

  /// One glyph in the object's space: its centre and size in world units (y up), its
  /// part of the atlas.
  struct Glyph {
    glm::vec2 center{0.f};
    glm::vec2 size{0.f};
    glm::vec4 uv{0, 0, 1, 1};
    TextureHandle texture;
  };
  /// The glyphs of the text laid out with `layoutFont`, cached until the text, a size
  /// setting, the font or `generation` (the renderer's resources) changes.
  const std::vector<Glyph>& Glyphs(Font& layoutFont, uint64_t generation);

 private:
  struct Key {
    std::string text;
    int fontSize = 0;
    float characterSize = 0;
    TextAnchor anchor = TextAnchor::UpperLeft;
    float lineSpacing = 0;
    const Font* font = nullptr;
    uint64_t generation = 0;
    bool operator==(const Key&) const = default;
  };
  Key key_;
  bool built_ = false;
  std::vector<Glyph> glyphs_;
  std::vector<UiQuad> scratch_;
};

}  // namespace engine
