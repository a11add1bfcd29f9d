#pragma once
// A texture drawn over the element's rect, such as a render texture of a preview
// camera. The texture is a run-time value set by code (not saved); none draws a
// plain colour.
#include <glm/vec4.hpp>

#include "engine/render/RenderHandles.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage final : public Graphic {
 public:
  static void Describe(TypeBuilder<RawImage>& t);

  TextureHandle texture;          // = none
  glm::vec4 uvRect{0, 0, 1, 1};   // u0, v0, u1, v1 of the texture shown

  void BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) override;
};

}  // namespace engine
