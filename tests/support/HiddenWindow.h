#pragma once

#include <cstdlib>
#include <memory>

#include "engine/render/gl/Window.h"

namespace palvo_test {

// A hidden window with a GL 3.3 context for tests that draw and read pixels back; null
// without a display or such a context, which the caller turns into a skip.
inline std::unique_ptr<engine::Window> HiddenWindow(int width = 0, int height = 0) {
  if (!std::getenv("DISPLAY")) return nullptr;
  engine::WindowOptions options;
  options.hidden = true;
  if (width > 0) options.width = width;
  if (height > 0) options.height = height;
  return engine::Window::Create(options);
}

}  // namespace palvo_test
