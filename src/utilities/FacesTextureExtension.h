#pragma once
#include <glm/vec2.hpp>

#include "utilities/FacesTextureSettings.h"

namespace Vantor::Casual::SDK {

class FacesTextureExtension {
 public:
  /// The offset of a face drawn at random: (i × FaceXOffset, j × FaceYOffset), i uniform
  /// in [0, FaceXCount), then j in [0, FaceYCount). A count below 1 counts as 1.
  static glm::vec2 GetRandomFace(const FacesTextureSettings& s);
};

}  // namespace Vantor::Casual::SDK
