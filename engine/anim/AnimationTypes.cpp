/*
 * Calls TypeOf for its side effect and drops the result; the bone enum is registered ahead of the
 * mapping type that uses it.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/HumanBoneMapping.h"

namespace engine {

void RegisterAnimationTypes() {
  RegisterHumanBoneEnum();
  TypeOf<HumanBoneMapping>();
  TypeOf<AnimationClipAsset>();
  TypeOf<AnimatorControllerAsset>();
  TypeOf<Animator>();
  TypeOf<Animation>();
}

}  // namespace engine
