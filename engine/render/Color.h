#pragma once
// Colours are plain RGBA floats in 0..1, not premultiplied, no gamma handling.
#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;

}  // namespace engine
