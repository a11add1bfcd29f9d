/*
 * Draws text from a cached set of glyph quads, laying it out again only when an input to the
 * layout changes. Each call resolves the font and pixel size, compares them with the cached key,
 * then emits shifted and recoloured copies.
 */
#include "engine/ui/Text.h"

#include "engine/render/TextMesh.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
  TypeOf<TextMesh>();  // registers the TextAnchor names
  t.Base<Graphic>();
  t.Field("font", &Text::font);
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("wrap", &Text::wrap);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("bestFit", &Text::bestFit);
  t.Field("minSize", &Text::minSize);
  t.Field("maxSize", &Text::maxSize);
}

void Text::BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) {
  if (text.empty() || !ctx.ui) return;
  Font* f = ctx.ui->FontFor(font.Get());
  if (!f) return;
  TextStyle style;
  style.pixelSize = fontSize * ctx.scale.y;
  // Best fit replaces fontSize entirely; its bounds are scaled like fontSize.
  if (bestFit) style.pixelSize = f->FitSize(text, ctx.rect, wrap, minSize * ctx.scale.y, maxSize * ctx.scale.y, lineSpacing);
  if (style.pixelSize <= 0) return;
  style.anchor = alignment;
  style.wrap = wrap;
  style.color = DrawColor();
  style.lineSpacing = lineSpacing;

  Layout& l = layout_;
  const uint64_t atlas = f->Generation();
  const bool same = l.atlas == atlas && l.font == f && l.text == text && l.pixelSize == style.pixelSize && l.width == ctx.rect.width &&
                    l.height == ctx.rect.height && l.anchor == alignment && l.wrap == wrap &&
                    l.lineSpacing == lineSpacing;
  if (!same) {
    quads_.clear();
    f->Layout(text, ctx.rect, style, quads_);
    // Positional, so the values must follow the member order of Layout. The atlas generation was
    // read before laying out, so if that work changes it, the next call lays out again.
    l = {text, f, style.pixelSize, ctx.rect.width, ctx.rect.height, ctx.rect.x, ctx.rect.y, alignment, wrap,
         lineSpacing, style.color, atlas};
  }
  const float dx = ctx.rect.x - l.x, dy = ctx.rect.y - l.y;
  const bool recolour = l.color != style.color;
  // Each quad is copied because the offsets are relative to the cached position; shifting quads_
  // itself would add them up every frame.
  for (UiQuad q : quads_) {
    q.rect.x += dx;
    q.rect.y += dy;
    if (recolour) q.color = style.color;
    out.push_back(q);
  }
}

}  // namespace engine
