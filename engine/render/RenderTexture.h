#pragma once
// An off-screen picture a camera draws into (its targetTexture) and the UI shows (a
// RawImage's texture), as the skins preview does. An asset file
// {"type": "RenderTexture", "fields": {"width": 512, "height": 512}}, or made in code
// with RenderModule::CreateRenderTexture. The backend target behind it is made by the
// run's renderer on first use and follows a change of size.
#include <glm/vec2.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/render/RenderHandles.h"

namespace engine {

class RenderTexture final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<RenderTexture>& t);

  int width = 256;   // = 256 pixels
  int height = 256;  // = 256 pixels

  glm::ivec2 Size() const { return {width, height}; }
  /// The renderer's target for it; none without a renderer or with a size it refuses.
  RenderTextureHandle Handle() const;
  /// Its colour as a texture, for a RawImage; none as above. Stays the same handle
  /// while the size does.
  TextureHandle ColorTexture() const;
};

}  // namespace engine
