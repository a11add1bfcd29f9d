/*
 * Turns JSON numbers, lists and colour strings into floats for the vector and quaternion codecs.
 * ReadFloats is the shared step: ReadColor and the quaternion reader call it on a local array and
 * assign their result only once it succeeds, so a rejected value leaves the old one in place.
 * Failures are reported through the ReadContext.
 */
#include "engine/reflect/Codec.h"

#include "engine/object/Math.h"

namespace engine {

// The length must match exactly. Elements are stored as they pass, so a bad one at [2] leaves
// out[0] and out[1] already written.
bool ReadFloats(const json& value, float* out, int n, ReadContext& ctx) {
  if (!value.is_array() || static_cast<int>(value.size()) != n) {
    ctx.Error("expected a list of " + std::to_string(n) + " numbers, got " + value.dump());
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!value[static_cast<size_t>(i)].is_number()) {
      ctx.Error("expected a number at [" + std::to_string(i) + "], got " + value[static_cast<size_t>(i)].dump());
      return false;
    }
    out[i] = value[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

bool ReadColor(const json& value, glm::vec4& out, ReadContext& ctx) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      // Takes two digits per channel: "#FF8000" gives 1, 128/255 and 0, then stops at i = 3
      // because 7 < 7 fails, so alpha keeps its preset 1.
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
        if (hi < 0 || lo < 0) {
          ctx.Error("bad colour \"" + s + "\"");
          return false;
        }
        c[i] = static_cast<float>(hi * 16 + lo) / 255.f;
      }
      out = {c[0], c[1], c[2], c[3]};
      return true;
    }
    ctx.Error("bad colour \"" + s + "\" (expected #RRGGBB or #RRGGBBAA)");
    return false;
  }
  if (value.is_array() && value.size() == 3) {
    float c[3];
    if (!ReadFloats(value, c, 3, ctx)) return false;
    out = {c[0], c[1], c[2], 1.f};
    return true;
  }
  float c[4];
  if (!ReadFloats(value, c, 4, ctx)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

void FieldCodec<glm::quat>::Read(glm::quat& q, const json& j, ReadContext& ctx) {
  if (j.is_object() && j.contains("euler")) {
    float e[3];
    if (ReadFloats(j["euler"], e, 3, ctx)) q = EulerDegrees({e[0], e[1], e[2]});
    return;
  }
  float v[4];
  // The list is x, y, z, w but the constructor takes w first. Normalizing lets data give an
  // unscaled rotation: [0,0,0,2] becomes the identity.
  if (ReadFloats(j, v, 4, ctx)) q = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
}

}  // namespace engine
