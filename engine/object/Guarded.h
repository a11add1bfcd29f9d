#pragma once
// Runs one of a component's steps so that an exception it throws is logged with
// the step and the object, and never crosses the frame loop.
#include <exception>
#include <string>

#include "engine/object/Component.h"
#include "engine/platform/Log.h"

namespace engine {

template <class F>
void Guarded(Component& c, const char* step, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(std::string(e.what()) + " (in " + c.GetType().name + "." + step + " on " + c.GetName() + ")");
  }
}

}  // namespace engine
