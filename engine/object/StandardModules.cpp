#include "engine/object/StandardModules.h"

#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

void InstallStandardModules(Runtime& runtime, bool headless) {
  InstallPhysics(runtime);
  InstallAudio(runtime, headless);
}

}  // namespace engine
