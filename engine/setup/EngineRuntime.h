#pragma once
// A run with what every run of the engine has, given to the core Runtime from
// above it: the asset database over the options' folder (one over no folder when
// none is named), the scene manager, and animation (clip and controller files
// read, animators stepped). Physics, audio and the UI come from
// InstallStandardModules, drawing from InstallRender.
#include "engine/object/Runtime.h"

namespace engine {

/// Gives `runtime` its asset database, scene manager and animation module; once,
/// right after it is made.
void InstallEngineCore(Runtime& runtime);

class EngineRuntime : public Runtime {
 public:
  explicit EngineRuntime(RuntimeOptions options = {});
};

}  // namespace engine
