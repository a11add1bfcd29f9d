/*
 * Turns two random grid indices into a texture offset.
 */
#include "utilities/FacesTextureExtension.h"

#include "engine/platform/Random.h"

namespace Vantor::Casual::SDK {

glm::vec2 FacesTextureExtension::GetRandomFace(const FacesTextureSettings& s) {
  engine::Random& random = engine::Random::Current();
  // With four columns 0.25 apart, i = 3 gives x = 0.75.
  const int i = random.Range(0, s.FaceXCount);
  const int j = random.Range(0, s.FaceYCount);
  return {static_cast<float>(i) * s.FaceXOffset, static_cast<float>(j) * s.FaceYOffset};
}

}  // namespace Vantor::Casual::SDK
