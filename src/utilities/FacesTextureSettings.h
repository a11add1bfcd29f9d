#pragma once
// A face atlas: a grid of FaceXCount x FaceYCount faces, one every FaceXOffset across and
// FaceYOffset up in texture coordinates.
#include <cstdint>

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

struct FacesTextureSettings {
  float FaceXOffset = 0.25f;
  float FaceYOffset = 0.25f;
  int32_t FaceXCount = 4;
  int32_t FaceYCount = 4;

  static void Describe(engine::TypeBuilder<FacesTextureSettings>& t) {
    t.Field("FaceXOffset", &FacesTextureSettings::FaceXOffset);
    t.Field("FaceYOffset", &FacesTextureSettings::FaceYOffset);
    t.Field("FaceXCount", &FacesTextureSettings::FaceXCount);
    t.Field("FaceYCount", &FacesTextureSettings::FaceYCount);
  }
};

}  // namespace Vantor::Casual::SDK
