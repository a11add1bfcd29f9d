#pragma once
// The faces demo: key 3 of the top row gives every listed face a random one.
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "utilities/FaceData.h"

namespace Vantor::Casual::SDK {

class FacesExample : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<FacesExample>& t);

  bool UseGlobalTextureSettings = false;
  Vantor::Casual::SDK::FacesTextureSettings GlobalTextureSettings;
  std::vector<engine::Ref<FaceData>> Faces;

  void RandomizeFaces();
  void Update() override;
};

}  // namespace Vantor::Casual::SDK
