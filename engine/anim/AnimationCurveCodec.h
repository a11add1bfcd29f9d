#pragma once
// Lets components keep AnimationCurve fields: read from the same JSON forms clips use
// (`[[t, v, in, out], ...]`, `[[t, v], ...]` or `[{"time", "value", "inTangent",
// "outTangent"}, ...]`), written back in the four-number form. Include this header
// wherever a Describe lists a curve field.
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/reflect/Codec.h"

namespace engine {

template <>
struct FieldCodec<AnimationCurve> {
  static std::string Name() { return "AnimationCurve"; }
  /// A malformed curve leaves the field as it was and reports the key at fault
  /// ("keys[2].time: expected a number").
  static void Read(AnimationCurve& v, const json& j, ReadContext& ctx);
  static json Write(const AnimationCurve& v, WriteContext& ctx);
  static void Copy(AnimationCurve& d, const AnimationCurve& s, CloneContext&) { d = s; }
};

}  // namespace engine
