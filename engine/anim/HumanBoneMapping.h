#pragma once
// One entry of an animator's humanoid bone map: which child of the animated object
// plays a bone. Data: {"bone": "LeftHand" (or its id), "path": "Hips/Spine/.../LeftHand"}.
#include <string>

#include "engine/anim/HumanBone.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

struct HumanBoneMapping {
  HumanBone bone = HumanBone::Hips;
  /// Child path from the animator's object; "" is the object itself.
  std::string path;

  static void Describe(TypeBuilder<HumanBoneMapping>& t) {
    RegisterHumanBoneEnum();
    t.Field("bone", &HumanBoneMapping::bone);
    t.Field("path", &HumanBoneMapping::path);
  }
};

}  // namespace engine
