#pragma once
// The face of a character: which cell of the face atlas its head's face material shows.
// The face is material number MaterialId of the renderer (the Head mesh's face sub-mesh
// is material 1); the renderer's own copy of it is changed, so faces differ per head.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "utilities/FacesTextureSettings.h"

namespace Vantor::Casual::SDK {

class FaceData : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<FaceData>& t);

  engine::Ref<engine::MeshRenderer> SkinnedMeshRenderer;  // editor-set
  glm::vec2 DefaultFace{0.f, 0.f};                        // editor-set
  int32_t MaterialId = 1;
  bool Random = false;
  Vantor::Casual::SDK::FacesTextureSettings FacesTextureSettings;

  /// The face material's texture offset ← offset; nothing without a renderer. A
  /// MaterialId the renderer does not have is logged and changes nothing.
  void SetupFace(glm::vec2 offset);
  void SetupRandomFaceForced();

  void Start() override;

 private:
  bool reportedBadId_ = false;
};

}  // namespace Vantor::Casual::SDK
