/*
 * Turns a text component's settings into world-space glyph quads. The font lays the text out in
 * pixels into a scratch list, which is then scaled and flipped into the object's space and kept
 * until the key of inputs changes.
 */
#include "engine/render/TextMesh.h"

namespace engine {

void TextMesh::Describe(TypeBuilder<TextMesh>& t) {
  RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}});
  t.Base<Behaviour>();
  t.Field("text", &TextMesh::text);
  t.Field("font", &TextMesh::font);
  t.Field("fontSize", &TextMesh::fontSize);
  t.Field("characterSize", &TextMesh::characterSize);
  t.Field("anchor", &TextMesh::anchor);
  t.Field("lineSpacing", &TextMesh::lineSpacing);
  t.Field("color", &TextMesh::color);
}

const std::vector<TextMesh::Glyph>& TextMesh::Glyphs(Font& layoutFont, uint64_t generation) {
  // Colour is left out of the key because glyphs carry none, so changing it costs no new layout.
  Key key{text, fontSize, characterSize, anchor, lineSpacing, &layoutFont, generation};
  if (built_ && key == key_) return glyphs_;
  key_ = std::move(key);
  built_ = true;
  glyphs_.clear();
  scratch_.clear();
  // The key is already stored, so a size of zero or less is cached as an empty result.
  if (fontSize <= 0) return glyphs_;
  TextStyle style;
  style.pixelSize = static_cast<float>(fontSize);
  style.anchor = anchor;
  style.lineSpacing = lineSpacing;
  layoutFont.Layout(text, PixelRect{}, style, scratch_);
  const float unit = characterSize * 0.1f;  // world units per pixel
  for (const UiQuad& q : scratch_) {
    Glyph g;
    // Layout y runs down and world y up, hence the minus. With characterSize 1, a quad at (10, 20)
    // sized 8 by 12 gets centre (1.4, -2.6).
    g.center = {(q.rect.x + q.rect.width / 2) * unit, -(q.rect.y + q.rect.height / 2) * unit};
    g.size = {q.rect.width * unit, q.rect.height * unit};
    g.uv = q.uv;
    g.texture = q.texture;
    glyphs_.push_back(g);
  }
  return glyphs_;
}

}  // namespace engine
