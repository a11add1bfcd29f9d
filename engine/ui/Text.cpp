#include "engine/ui/Text.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
  RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}});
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
  if (bestFit) style.pixelSize = f->FitSize(text, ctx.rect, wrap, minSize * ctx.scale.y, maxSize * ctx.scale.y, lineSpacing);
  if (style.pixelSize <= 0) return;
  style.anchor = alignment;
  style.wrap = wrap;
  style.color = DrawColor();
  style.lineSpacing = lineSpacing;
  f->Layout(text, ctx.rect, style, out);
}

}  // namespace engine
