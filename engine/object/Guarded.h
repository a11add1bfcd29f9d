#pragma once
// Runs one of a component's steps so that an exception it throws is logged with
// the step and the object, and never crosses the frame loop. Operations called
// by name (delayed calls, events, the drive) are contained by the registry's invoke.

#include "engine/object/Component.h"
#include "engine/platform/Log.h"

namespace engine {

template <class F>
void Guarded(Component& c, const char* step, F&& fn) {
  try {
    fn();
  } catch (...) {
    Log::CurrentException(c.GetType().name, step, c.GetName());
  }
}

}  // namespace engine
