/*
 * Deals random faces to the listed FaceData components, on a key press or through the reflected
 * method. Each face has its own draw, so two can match.
 */
#include "utilities/FacesExample.h"

#include "engine/platform/Input.h"
#include "utilities/FacesTextureExtension.h"

namespace Vantor::Casual::SDK {

void FacesExample::Describe(engine::TypeBuilder<FacesExample>& t) {
  t.Base<engine::Behaviour>();
  t.Field("UseGlobalTextureSettings", &FacesExample::UseGlobalTextureSettings);
  t.Field("GlobalTextureSettings", &FacesExample::GlobalTextureSettings);
  t.Field("Faces", &FacesExample::Faces);
  t.Method("RandomizeFaces", &FacesExample::RandomizeFaces);
}

void FacesExample::RandomizeFaces() {
  // Empty entries are skipped. Without the global switch, each face's own grid sets the range of
  // its draw.
  for (auto& f : Faces)
    if (FaceData* face = f.Get())
      face->SetupFace(FacesTextureExtension::GetRandomFace(UseGlobalTextureSettings ? GlobalTextureSettings
                                                                                    : face->FacesTextureSettings));
}

void FacesExample::Update() {
  if (engine::Input::Current().GetKeyDown("3")) RandomizeFaces();
}

}  // namespace Vantor::Casual::SDK
