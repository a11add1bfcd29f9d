// Draws the UI sprites as small PNGs, with the nine-slice borders of the sliced ones:
//   make_sprites [output-dir]      (default: assets/sprites)
// Shapes are signed distance functions in pixels, antialiased over one pixel, painted
// layer over layer, so the files are reproducible and stay small. Most sprites are white
// (data tints them); coins, keys and stars carry their own colours. After writing, each
// file is read back through the engine's decoder as a check.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace {

using glm::vec2;
using glm::vec4;
using Sdf = std::function<float(vec2)>;
constexpr float kPi = std::numbers::pi_v<float>;

// ---- shapes (negative inside) ----

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float Box(vec2 p, vec2 c, vec2 half, float radius) {
  const vec2 q = glm::abs(p - c) - half + radius;
  return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - r;
}

// Any simple polygon: distance to the nearest edge, signed by the even-odd rule.
float Polygon(vec2 p, const std::vector<vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }
float Intersect(float a, float b) { return std::max(a, b); }
float Ring(float d, float thickness) { return std::abs(d) - thickness * 0.5f; }

// ---- painting ----

struct Canvas {
  int w, h;
  std::vector<vec4> px;  // straight alpha
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), vec4(0.f)) {}

  // Paints `color` where the shape is, "over" what is there.
  void Fill(const Sdf& shape, vec4 color) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float d = shape(vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        const float a = std::clamp(0.5f - d, 0.f, 1.f) * color.a;
        if (a <= 0) continue;
        vec4& dst = px[static_cast<size_t>(y * w + x)];
        const float outA = a + dst.a * (1 - a);
        const vec3 rgb = (vec3(color) * a + vec3(dst) * dst.a * (1 - a)) / outA;
        dst = vec4(rgb, outA);
      }
  }
  // A vertical gradient multiplied into the colour (1 at the top to `bottom` at the bottom).
  void Shade(float top, float bottom) {
    for (int y = 0; y < h; ++y) {
      const float k = top + (bottom - top) * static_cast<float>(y) / static_cast<float>(h - 1);
      for (int x = 0; x < w; ++x) {
        vec4& p = px[static_cast<size_t>(y * w + x)];
        p = vec4(vec3(p) * k, p.a);
      }
    }
  }
  engine::Image ToImage() const {
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.Set(x, y, engine::ToBytes(px[static_cast<size_t>(y * w + x)]));
    return img;
  }
  using vec3 = glm::vec3;
};

vec4 Hex(unsigned rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
          static_cast<float>(rgb & 0xFF) / 255.f, a};
}
const vec4 kWhite(1, 1, 1, 1);

struct Sprite {
  std::string name;
  Canvas canvas;
  vec4 border{0.f};  // left, top, right, bottom; zero: not sliced
};

std::vector<Sprite> Draw() {
  std::vector<Sprite> out;

  {  // A rounded panel, sliced.
    Canvas c(64, 64);
    c.Fill([](vec2 p) { return Box(p, {32, 32}, {31, 31}, 20); }, kWhite);
    out.push_back({"panel", c, {24, 24, 24, 24}});
  }
  {  // A button: rounded, with a darker lip along the bottom, sliced.
    Canvas c(96, 96);
    c.Fill([](vec2 p) { return Box(p, {48, 48}, {47, 47}, 28); }, Hex(0xC8C8C8));
    c.Fill([](vec2 p) { return Box(p, {48, 44}, {47, 43}, 28); }, kWhite);
    out.push_back({"button", c, {36, 36, 36, 40}});
  }
  {  // A plain disc.
    Canvas c(64, 64);
    c.Fill([](vec2 p) { return Circle(p, {32, 32}, 31); }, kWhite);
    out.push_back({"circle", c});
  }
  {  // A gold coin: rim, face, inner ring and a highlight.
    Canvas c(64, 64);
    c.Fill([](vec2 p) { return Circle(p, {32, 32}, 30); }, Hex(0xC7850F));
    c.Fill([](vec2 p) { return Circle(p, {32, 31}, 26); }, Hex(0xF7C23B));
    c.Fill([](vec2 p) { return Ring(Circle(p, {32, 31}, 19), 3); }, Hex(0xDB9A1A));
    c.Fill([](vec2 p) { return Box(p, {32, 31}, {3.5f, 11}, 2); }, Hex(0xDB9A1A));
    c.Fill([](vec2 p) { return Intersect(Ring(Circle(p, {32, 31}, 23), 3), p.x + p.y - 46); }, Hex(0xFFF1B8, 0.9f));
    out.push_back({"coin", c});
  }
  {  // A gold key, pointing right: a bow with a hole, a shaft and two teeth.
    Canvas c(64, 64);
    auto key = [](vec2 p) {
      float d = Circle(p, {17, 32}, 12);
      d = Union(d, Box(p, {37, 32}, {18, 4.5f}, 2));
      d = Union(d, Box(p, {50, 40}, {3.5f, 6}, 1.5f));
      d = Union(d, Box(p, {42, 39}, {3, 4.5f}, 1.5f));
      return Subtract(d, Circle(p, {17, 32}, 5));
    };
    c.Fill([&](vec2 p) { return key(p) - 2.f; }, Hex(0xA86B08));
    c.Fill(key, Hex(0xF7C23B));
    out.push_back({"key", c});
  }
  {  // A five-pointed star with a darker edge.
    Canvas c(64, 64);
    std::vector<vec2> star;
    for (int i = 0; i < 10; ++i) {
      const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
      const float r = i % 2 == 0 ? 29.f : 12.f;
      star.push_back(vec2(32, 34) + r * vec2(std::cos(a), std::sin(a)));
    }
    c.Fill([&](vec2 p) { return Polygon(p, star) - 1.5f; }, Hex(0xE09A00));
    c.Fill([&](vec2 p) { return Polygon(p, star) + 1.0f; }, Hex(0xFFD23F));
    out.push_back({"star", c});
  }
  {  // A padlock: shackle, body and a keyhole cut through.
    Canvas c(64, 64);
    c.Fill([](vec2 p) { return Intersect(Ring(Circle(p, {32, 26}, 13), 6), p.y - 30); }, Hex(0xD0D0D0));
    c.Fill([](vec2 p) {
      const float hole = Union(Circle(p, {32, 41}, 4.5f), Box(p, {32, 47}, {2, 5}, 1));
      return Subtract(Box(p, {32, 44}, {20, 15}, 5), hole);
    }, kWhite);
    out.push_back({"lock", c});
  }
  {  // An arrow pointing right.
    Canvas c(64, 64);
    const std::vector<vec2> arrow = {{8, 25}, {34, 25}, {34, 12}, {58, 32}, {34, 52}, {34, 39}, {8, 39}};
    c.Fill([&](vec2 p) { return Polygon(p, arrow); }, kWhite);
    out.push_back({"arrow", c});
  }
  {  // A close cross.
    Canvas c(64, 64);
    c.Fill([](vec2 p) { return Union(Segment(p, {16, 16}, {48, 48}, 5), Segment(p, {48, 16}, {16, 48}, 5)); }, kWhite);
    out.push_back({"close", c});
  }
  {  // A check mark.
    Canvas c(64, 64);
    c.Fill([](vec2 p) { return Union(Segment(p, {12, 34}, {26, 48}, 5), Segment(p, {26, 48}, {52, 16}, 5)); }, kWhite);
    out.push_back({"checkmark", c});
  }
  {  // A gear: eight teeth around a ring.
    Canvas c(64, 64);
    c.Fill([](vec2 p) {
      float d = Circle(p, {32, 32}, 20);
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        const vec2 dir(std::cos(a), std::sin(a));
        const vec2 q = p - vec2(32, 32);
        const vec2 local(glm::dot(q, dir), glm::dot(q, vec2(-dir.y, dir.x)));
        d = Union(d, Box(local, {23, 0}, {6, 5}, 2));
      }
      return Subtract(d, Circle(p, {32, 32}, 8));
    }, kWhite);
    out.push_back({"gear", c});
  }
  {  // The joystick's base: a faint disc with a ring.
    Canvas c(192, 192);
    c.Fill([](vec2 p) { return Circle(p, {96, 96}, 94); }, vec4(1, 1, 1, 0.22f));
    c.Fill([](vec2 p) { return Ring(Circle(p, {96, 96}, 92), 4); }, vec4(1, 1, 1, 0.6f));
    out.push_back({"joystick_base", c});
  }
  {  // The joystick's handle.
    Canvas c(96, 96);
    c.Fill([](vec2 p) { return Circle(p, {48, 48}, 46); }, vec4(0.85f, 0.85f, 0.85f, 0.95f));
    c.Fill([](vec2 p) { return Circle(p, {48, 46}, 42); }, vec4(1, 1, 1, 0.95f));
    out.push_back({"joystick_handle", c});
  }
  {  // Progress bar: a dark track and a light fill (tinted in data), both sliced.
    Canvas bg(64, 32);
    bg.Fill([](vec2 p) { return Box(p, {32, 16}, {31, 15}, 15); }, Hex(0x1E2230, 0.85f));
    bg.Fill([](vec2 p) { return Box(p, {32, 17}, {29, 12}, 12); }, Hex(0x2E3446, 0.85f));
    out.push_back({"progress_bg", bg, {16, 15, 16, 15}});
    Canvas fill(48, 24);
    fill.Fill([](vec2 p) { return Box(p, {24, 12}, {23, 11}, 11); }, kWhite);
    fill.Fill([](vec2 p) { return Box(p, {24, 7}, {17, 2.5f}, 2.5f); }, vec4(1, 1, 1, 0.6f));
    fill.Shade(1.0f, 0.82f);
    out.push_back({"progress_fill", fill, {12, 11, 12, 11}});
  }
  {  // A loudspeaker with two sound waves (the sounds switch).
    Canvas c(64, 64);
    c.Fill([](vec2 p) {
      const std::vector<vec2> cone = {{8, 24}, {18, 24}, {32, 12}, {32, 52}, {18, 40}, {8, 40}};
      float d = Polygon(p, cone);
      d = Union(d, Intersect(Ring(Circle(p, {30, 32}, 12), 4), 38 - p.x));
      d = Union(d, Intersect(Ring(Circle(p, {30, 32}, 22), 4), 40 - p.x));
      return Subtract(d, Box(p, {60, 32}, {4, 40}, 0));
    }, kWhite);
    out.push_back({"sound", c});
  }
  {  // Two beamed notes (the music switch).
    Canvas c(64, 64);
    c.Fill([](vec2 p) {
      float d = Circle(p, {18, 48}, 8);
      d = Union(d, Circle(p, {46, 42}, 8));
      d = Union(d, Box(p, {24, 30}, {2.5f, 18}, 1));
      d = Union(d, Box(p, {52, 24}, {2.5f, 18}, 1));
      d = Union(d, Polygon(p, {{22, 12}, {54, 6}, {54, 16}, {22, 22}}));
      return d;
    }, kWhite);
    out.push_back({"music", c});
  }
  {  // A phone with buzz marks on both sides (the vibration switch).
    Canvas c(64, 64);
    c.Fill([](vec2 p) {
      float d = Subtract(Box(p, {32, 32}, {12, 22}, 4), Box(p, {32, 30}, {8, 15}, 1));
      d = Union(d, Circle(p, {32, 49.5f}, 2));
      d = Union(d, Segment(p, {12, 22}, {12, 42}, 2.2f));
      d = Union(d, Segment(p, {5, 27}, {5, 37}, 2.2f));
      d = Union(d, Segment(p, {52, 22}, {52, 42}, 2.2f));
      d = Union(d, Segment(p, {59, 27}, {59, 37}, 2.2f));
      return d;
    }, kWhite);
    out.push_back({"vibration", c});
  }
  {  // No ads: "AD" in a circle, struck through.
    Canvas c(64, 64);
    c.Fill([](vec2 p) {
      float ring = Ring(Circle(p, {32, 32}, 27), 5);
      // A: two legs and a bar; D: a bowl with its stem.
      float a = Union(Segment(p, {14, 42}, {21, 22}, 2.4f), Segment(p, {21, 22}, {28, 42}, 2.4f));
      a = Union(a, Segment(p, {17, 35}, {25, 35}, 2.2f));
      float dl = Union(Segment(p, {35, 22}, {35, 42}, 2.4f),
                       Intersect(Ring(Box(p, {37, 32}, {9, 10}, 8), 4.8f), 35 - p.x));
      float d = Union(ring, Union(a, dl));
      d = Union(d, Segment(p, {13, 13}, {51, 51}, 3));
      return d;
    }, kWhite);
    out.push_back({"noads", c});
  }
  {  // A switch: a pill track (sliced) and its round knob.
    Canvas track(96, 48);
    track.Fill([](vec2 p) { return Box(p, {48, 24}, {47, 23}, 23); }, kWhite);
    out.push_back({"switch_track", track, {24, 23, 24, 23}});
    Canvas knob(48, 48);
    knob.Fill([](vec2 p) { return Circle(p, {24, 25}, 22); }, Hex(0x000000, 0.25f));
    knob.Fill([](vec2 p) { return Circle(p, {24, 23}, 21); }, kWhite);
    out.push_back({"switch_knob", knob});
  }
  {  // A thick ring (the countdown; drawn as a radial fill).
    Canvas c(128, 128);
    c.Fill([](vec2 p) { return Ring(Circle(p, {64, 64}, 55), 14); }, kWhite);
    out.push_back({"ring", c});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/sprites";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string borders = "{\n";
  bool first = true;
  int failures = 0;
  for (const Sprite& s : Draw()) {
    const std::string file = (dir / (s.name + ".png")).string();
    const engine::Image image = s.canvas.ToImage();
    if (!engine::WritePng(file, image)) {
      ++failures;
      continue;
    }
    auto back = engine::Image::Load(file);
    if (!back || back->width != image.width || back->height != image.height || back->pixels != image.pixels) {
      std::fprintf(stderr, "make_sprites: %s does not read back as written\n", file.c_str());
      ++failures;
      continue;
    }
    std::printf("%s %dx%d\n", file.c_str(), image.width, image.height);
    if (s.border != vec4(0.f)) {
      char line[128];
      std::snprintf(line, sizeof line, "%s  \"%s\": [%g, %g, %g, %g]", first ? "" : ",\n", s.name.c_str(), s.border.x,
                    s.border.y, s.border.z, s.border.w);
      borders += line;
      first = false;
    }
  }
  borders += "\n}\n";
  std::ofstream out(dir / "borders.json", std::ios::binary);
  out << borders;
  if (!out) {
    std::fprintf(stderr, "make_sprites: cannot write %s\n", (dir / "borders.json").string().c_str());
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
