/*
 * Registers the demo components by asking for each one's type information.
 */
#include "engine/demo/DemoTypes.h"

#include "engine/demo/DemoControls.h"
#include "engine/demo/DemoPlayerMover.h"

namespace engine {

void RegisterDemoTypes() {
  TypeOf<DemoControls>();
  TypeOf<DemoPlayerMover>();
}

}  // namespace engine
