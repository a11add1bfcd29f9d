/*
 * Emits a single quad covering the element's rect, tinted by the inherited draw colour; uvRect
 * selects the part shown.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::Describe(TypeBuilder<RawImage>& t) {
  t.Base<Graphic>();
  t.Field("uvRect", &RawImage::uvRect);
}

void RawImage::BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) {
  UiQuad q;
  q.rect = ctx.rect;
  q.uv = uvRect;
  q.color = DrawColor();
  q.texture = texture;
  out.push_back(q);
}

}  // namespace engine
