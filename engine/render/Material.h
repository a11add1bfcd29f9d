#pragma once
// How a mesh looks: a colour, optionally a texture (a PNG asset) with a uv offset and
// scale, lit or not. An asset file {"type": "Material", "fields": {"color": "#D94A3A",
// "mainTexture": "@sprites/checker", "mainTextureScale": [4, 4]}} shared by every
// renderer that names it; MeshRenderer::material() gives a renderer its own copy.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class Material final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<Material>& t);

  Color color{1, 1, 1, 1};                // = white; alpha below 1 draws blended
  Ref<Sprite> mainTexture;                // = none: flat colour
  glm::vec2 mainTextureOffset{0.f, 0.f};  // uv' = uv * scale + offset; the texture repeats
  glm::vec2 mainTextureScale{1.f, 1.f};
  bool lit = true;                        // = true; false: the colour as given (effects)
  bool transparent = false;               // blended even at alpha 1 (textures with alpha)
  bool doubleSided = false;               // both faces drawn

  /// A new material made in code (owned by the caller).
  static std::unique_ptr<Material> Create(std::string name = "Material");
  /// A copy of every setting, named "<name> (Instance)".
  std::unique_ptr<Material> Clone() const;

  /// The renderer a per-renderer copy belongs to; empty for shared materials.
  ObjectId InstanceOwner() const { return owner_; }

 private:
  friend class MeshRenderer;
  ObjectId owner_;
};

}  // namespace engine
