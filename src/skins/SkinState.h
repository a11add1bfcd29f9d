#pragma once
// The colour state of one skin, kept for the old save form of the owned skins.
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

struct SkinState {
  int CurrentColor = 1;      // = 1, the colour in use (1 to 3)
  bool FirstColor = true;    // = true
  bool SecondColor = false;  // = false
  bool ThirdColor = false;   // = false

  static void Describe(engine::TypeBuilder<SkinState>& t) {
    t.Field("CurrentColor", &SkinState::CurrentColor);
    t.Field("FirstColor", &SkinState::FirstColor);
    t.Field("SecondColor", &SkinState::SecondColor);
    t.Field("ThirdColor", &SkinState::ThirdColor);
  }
};

}  // namespace Vantor::Casual::SDK
