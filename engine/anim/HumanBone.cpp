/*
 * Gives the HumanBone ids their text names in the type registry, which lets data spell a bone as
 * "LeftHand" instead of 17.
 */
#include "engine/anim/HumanBone.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

// HumanBoneMapping calls this while describing itself, before it adds its `bone` field, so the
// names are given to the registry ahead of the field that uses them. Another type with a HumanBone
// field that may be described first needs the same call.
void RegisterHumanBoneEnum() {
  using B = HumanBone;
  // Each name is paired with its enumerator, so a row's position carries no meaning and the ids
  // come from the header alone. The strings are what data files contain: renaming one breaks the
  // files that use it, even if the enumerator keeps its number. A bone added to the enum can be
  // named in data only once it has a row here. LastBone has a row too, so that name reads as 55,
  // the end marker, and code that uses a bone id as an index has to keep it below that value.
  RegisterEnum<HumanBone>(
      "HumanBone",
      {{"Hips", B::Hips},
       {"LeftUpperLeg", B::LeftUpperLeg},
       {"RightUpperLeg", B::RightUpperLeg},
       {"LeftLowerLeg", B::LeftLowerLeg},
       {"RightLowerLeg", B::RightLowerLeg},
       {"LeftFoot", B::LeftFoot},
       {"RightFoot", B::RightFoot},
       {"Spine", B::Spine},
       {"Chest", B::Chest},
       {"Neck", B::Neck},
       {"Head", B::Head},
       {"LeftShoulder", B::LeftShoulder},
       {"RightShoulder", B::RightShoulder},
       {"LeftUpperArm", B::LeftUpperArm},
       {"RightUpperArm", B::RightUpperArm},
       {"LeftLowerArm", B::LeftLowerArm},
       {"RightLowerArm", B::RightLowerArm},
       {"LeftHand", B::LeftHand},
       {"RightHand", B::RightHand},
       {"LeftToes", B::LeftToes},
       {"RightToes", B::RightToes},
       {"LeftEye", B::LeftEye},
       {"RightEye", B::RightEye},
       {"Jaw", B::Jaw},
       {"LeftThumbProximal", B::LeftThumbProximal},
       {"LeftThumbIntermediate", B::LeftThumbIntermediate},
       {"LeftThumbDistal", B::LeftThumbDistal},
       {"LeftIndexProximal", B::LeftIndexProximal},
       {"LeftIndexIntermediate", B::LeftIndexIntermediate},
       {"LeftIndexDistal", B::LeftIndexDistal},
       {"LeftMiddleProximal", B::LeftMiddleProximal},
       {"LeftMiddleIntermediate", B::LeftMiddleIntermediate},
       {"LeftMiddleDistal", B::LeftMiddleDistal},
       {"LeftRingProximal", B::LeftRingProximal},
       {"LeftRingIntermediate", B::LeftRingIntermediate},
       {"LeftRingDistal", B::LeftRingDistal},
       {"LeftLittleProximal", B::LeftLittleProximal},
       {"LeftLittleIntermediate", B::LeftLittleIntermediate},
       {"LeftLittleDistal", B::LeftLittleDistal},
       {"RightThumbProximal", B::RightThumbProximal},
       {"RightThumbIntermediate", B::RightThumbIntermediate},
       {"RightThumbDistal", B::RightThumbDistal},
       {"RightIndexProximal", B::RightIndexProximal},
       {"RightIndexIntermediate", B::RightIndexIntermediate},
       {"RightIndexDistal", B::RightIndexDistal},
       {"RightMiddleProximal", B::RightMiddleProximal},
       {"RightMiddleIntermediate", B::RightMiddleIntermediate},
       {"RightMiddleDistal", B::RightMiddleDistal},
       {"RightRingProximal", B::RightRingProximal},
       {"RightRingIntermediate", B::RightRingIntermediate},
       {"RightRingDistal", B::RightRingDistal},
       {"RightLittleProximal", B::RightLittleProximal},
       {"RightLittleIntermediate", B::RightLittleIntermediate},
       {"RightLittleDistal", B::RightLittleDistal},
       {"UpperChest", B::UpperChest},
       {"LastBone", B::LastBone}});
}

}  // namespace engine
