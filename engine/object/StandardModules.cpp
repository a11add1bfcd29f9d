/*
 * Installs physics, then audio, then UI into the given runtime.
 */
#include "engine/object/StandardModules.h"

#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallStandardModules(Runtime& runtime, bool headless) {
  InstallPhysics(runtime);
  // Only audio receives `headless`; the other two calls are the same either way.
  InstallAudio(runtime, headless);
  InstallUi(runtime);
}

}  // namespace engine
