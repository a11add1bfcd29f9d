/*
 * Moves curve fields between JSON and the reflection layer.
 */
#include "engine/anim/AnimationCurveCodec.h"

namespace engine {

void FieldCodec<AnimationCurve>::Read(AnimationCurve& v, const json& j, ReadContext& ctx) {
  std::string error;
  // Parsing fills a temporary, so v is assigned only once every key has been accepted.
  if (std::optional<AnimationCurve> curve = AnimationCurve::FromJson(j, &error, "keys")) v = std::move(*curve);
  else ctx.Error(error);
}

json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, WriteContext&) {
  json keys = json::array();
  for (const Keyframe& k : v.Keys()) keys.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return keys;
}

}  // namespace engine
