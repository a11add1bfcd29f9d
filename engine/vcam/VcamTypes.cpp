/*
 * Registration is one TypeOf call per type with the result dropped, so a type missing from this
 * list is not registered by this function.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraNoise.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/NoiseProfile.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVcamTypes() {
  TypeOf<NoiseOctave>();
  TypeOf<NoiseProfile>();
  TypeOf<ImpulseDefinition>();
  TypeOf<VirtualCamera>();
  TypeOf<CameraNoise>();
  TypeOf<CameraBrain>();
  TypeOf<ImpulseSource>();
  TypeOf<ImpulseListener>();
}

}  // namespace engine
