#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/NineSlice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Shrinks `r` to the aspect of a w x h image, centred.
PixelRect Fit(const PixelRect& r, float w, float h) {
  if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float aspect = w / h;
  if (r.width / r.height > aspect) {
    const float nw = r.height * aspect;
    return {r.x + (r.width - nw) * 0.5f, r.y, nw, r.height};
  }
  const float nh = r.width / aspect;
  return {r.x, r.y + (r.height - nh) * 0.5f, r.width, nh};
}

// Solves a * y >= b for y within [lo, hi], narrowing the interval.
void Clip(float a, float b, float& lo, float& hi) {
  if (a > 0) lo = std::max(lo, b / a);
  else if (a < 0) hi = std::min(hi, b / a);
  else if (b > 0) hi = lo - 1;  // never true: empty
}

glm::vec2 Rotate(glm::vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The part of the column at x (in -1..1 space, y down) inside the convex sector that
// sweeps clockwise on screen from `from` by at most half a turn to `to`: the points p
// with cross(from, p) >= 0 and cross(p, to) >= 0, both linear in p.y.
bool SectorSpan(float x, glm::vec2 from, glm::vec2 to, float& lo, float& hi) {
  lo = -1;
  hi = 1;
  Clip(from.x, from.y * x, lo, hi);  // Cross(from, p) >= 0
  Clip(-to.x, -x * to.y, lo, hi);    // Cross(p, to) >= 0
  return hi > lo;
}

}  // namespace

void UiImage::Describe(TypeBuilder<UiImage>& t) {
  RegisterEnum<ImageType>("ImageType",
                          {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
  RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                          {"Vertical", FillMethod::Vertical},
                                          {"Radial360", FillMethod::Radial360}});
  t.Base<Graphic>();
  t.Field("sprite", &UiImage::sprite);
  t.Field("type", &UiImage::type);
  t.Field("preserveAspect", &UiImage::preserveAspect);
  t.Field("fillMethod", &UiImage::fillMethod);
  t.Field("fillAmount", &UiImage::fillAmount);
  t.Field("fillOrigin", &UiImage::fillOrigin);
  t.Field("fillClockwise", &UiImage::fillClockwise);
  t.Field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier);
  t.Method("SetNativeSize", &UiImage::SetNativeSize);
}

void UiImage::SetNativeSize() {
  Sprite* s = sprite.Get();
  RectTransform* rt = GetComponent<RectTransform>();
  if (s && rt) rt->SetSize({static_cast<float>(s->Width()), static_cast<float>(s->Height())});
}

void UiImage::BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) {
  const Sprite* s = sprite.Get();
  UiQuad base;
  base.rect = ctx.rect;
  base.color = DrawColor();
  if (s && ctx.ui) base.texture = ctx.ui->SpriteTexture(*s);
  const float sw = s ? static_cast<float>(s->Width()) : 0.f, sh = s ? static_cast<float>(s->Height()) : 0.f;

  if (type == ImageType::Sliced && s && s->border != glm::vec4(0.f)) {
    const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    const glm::vec4 px(s->border.x * ctx.scale.x, s->border.y * ctx.scale.y, s->border.z * ctx.scale.x,
                       s->border.w * ctx.scale.y);
    const glm::vec4 uvBorder(s->border.x / sw, s->border.y / sh, s->border.z / sw, s->border.w / sh);
    for (const UiQuad& q : NineSlice(base, px / ppu, uvBorder))
      if (q.rect.width > 0 && q.rect.height > 0) out.push_back(q);
    return;
  }
  if (preserveAspect && s && type != ImageType::Sliced) base.rect = Fit(base.rect, sw, sh);
  if (type != ImageType::Filled) {
    out.push_back(base);
    return;
  }

  const float amount = std::clamp(fillAmount, 0.f, 1.f);
  if (amount <= 0) return;
  PixelRect& r = base.rect;
  if (fillMethod == FillMethod::Horizontal) {
    const float w = r.width * amount;
    if (fillOrigin == 1) {
      r.x += r.width - w;
      base.uv.x = 1 - amount;
    } else {
      base.uv.z = amount;
    }
    r.width = w;
    out.push_back(base);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    const float h = r.height * amount;
    if (fillOrigin == 1) {  // from the top
      base.uv.w = amount;
    } else {                // from the bottom
      r.y += r.height - h;
      base.uv.y = 1 - amount;
    }
    r.height = h;
    out.push_back(base);
    return;
  }

  // Radial360, in a -1..1 square over the rect (so the sweep reaches the corners evenly).
  const PixelRect full = r;
  if (amount >= 1) {
    out.push_back(base);
    return;
  }
  static const glm::vec2 kOrigins[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  const glm::vec2 origin = kOrigins[std::clamp(fillOrigin, 0, 3)];
  const float sweep = amount * 2 * std::numbers::pi_v<float>;
  // Sector as a clockwise sweep from `start` to `end`.
  const glm::vec2 start = fillClockwise ? origin : Rotate(origin, -sweep);
  const glm::vec2 end = fillClockwise ? Rotate(origin, sweep) : origin;
  const int columns = std::clamp(static_cast<int>(std::ceil(full.width / 3.f)), 4, 160);
  const float step = 2.f / static_cast<float>(columns);

  auto emit = [&](float x0, float x1, float y0, float y1) {
    UiQuad q = base;
    q.rect = {full.x + (x0 + 1) * 0.5f * full.width, full.y + (y0 + 1) * 0.5f * full.height,
              (x1 - x0) * 0.5f * full.width, (y1 - y0) * 0.5f * full.height};
    q.uv = {(x0 + 1) * 0.5f, (y0 + 1) * 0.5f, (x1 + 1) * 0.5f, (y1 + 1) * 0.5f};
    out.push_back(q);
  };
  // Runs of columns with the same spans merge into one quad per span.
  struct Spans {
    int n = 0;
    float lo[2] = {0, 0}, hi[2] = {0, 0};
    bool operator==(const Spans& o) const {
      if (n != o.n) return false;
      for (int i = 0; i < n; ++i)
        if (std::abs(lo[i] - o.lo[i]) > 1e-4f || std::abs(hi[i] - o.hi[i]) > 1e-4f) return false;
      return true;
    }
  };
  auto spansAt = [&](float x) {
    Spans sp;
    float lo, hi;
    if (sweep <= std::numbers::pi_v<float>) {
      if (SectorSpan(x, start, end, lo, hi)) sp.lo[sp.n] = lo, sp.hi[sp.n++] = hi;
    } else if (!SectorSpan(x, end, start, lo, hi)) {  // the empty part is the convex rest
      sp.lo[sp.n] = -1, sp.hi[sp.n++] = 1;
    } else {
      if (lo > -1) sp.lo[sp.n] = -1, sp.hi[sp.n++] = lo;
      if (hi < 1) sp.lo[sp.n] = hi, sp.hi[sp.n++] = 1;
    }
    return sp;
  };
  float runStart = -1;
  Spans run = spansAt(-1 + step * 0.5f);
  for (int i = 1; i <= columns; ++i) {
    const float x = -1 + step * static_cast<float>(i);
    Spans next = i < columns ? spansAt(x + step * 0.5f) : Spans{};
    if (i < columns && next == run) continue;
    for (int k = 0; k < run.n; ++k) emit(runStart, x, run.lo[k], run.hi[k]);
    runStart = x;
    run = next;
  }
}

}  // namespace engine
