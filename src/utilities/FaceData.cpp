/*
 * Shows a face by shifting the main texture offset of one material. Start applies DefaultFace and
 * then, if Random is set, puts a random face over it, while SetupRandomFaceForced draws one
 * whatever Random says. Both go through SetupFace.
 */
#include "utilities/FaceData.h"

#include <fmt/format.h>

#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "utilities/FacesTextureExtension.h"

namespace Vantor::Casual::SDK {

void FaceData::Describe(engine::TypeBuilder<FaceData>& t) {
  t.Base<engine::Behaviour>();
  t.Field("SkinnedMeshRenderer", &FaceData::SkinnedMeshRenderer);
  t.Field("DefaultFace", &FaceData::DefaultFace);
  t.Field("MaterialId", &FaceData::MaterialId);
  t.Field("Random", &FaceData::Random);
  t.Field("FacesTextureSettings", &FaceData::FacesTextureSettings);
  t.Method("SetupRandomFaceForced", &FaceData::SetupRandomFaceForced);
}

void FaceData::SetupFace(glm::vec2 offset) {
  engine::MeshRenderer* renderer = SkinnedMeshRenderer.Get();
  if (!renderer) return;
  // Looked up on each call, so a MaterialId changed at run time applies from the next face.
  engine::Material* material = renderer->material(MaterialId);
  if (!material) {
    // One report per component: later failures return silently, even for a different bad id.
    if (!reportedBadId_)
      engine::Log::Error(fmt::format("FaceData on {}: MaterialId {} is not a material of the renderer (it has {})",
                                     transform().HierarchyPath(), MaterialId, renderer->MaterialCount()));
    reportedBadId_ = true;
    return;
  }
  material->mainTextureOffset = offset;
}

void FaceData::Start() {
  SetupFace(DefaultFace);
  if (Random) SetupFace(FacesTextureExtension::GetRandomFace(FacesTextureSettings));
}

void FaceData::SetupRandomFaceForced() { SetupFace(FacesTextureExtension::GetRandomFace(FacesTextureSettings)); }

}  // namespace Vantor::Casual::SDK
