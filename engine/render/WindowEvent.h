#pragma once
// What the window reports, independent of the windowing library. Positions are window
// pixels (not drawable pixels), origin at the top-left.
#include <string>

#include <glm/vec2.hpp>

namespace engine {

enum class WindowEventType {
  Quit,
  Resized,      // size: the new window size; the drawable size may differ (high-DPI)
  FocusLost,
  FocusGained,
  PointerDown,  // pointerId 0 is the primary touch: the left mouse button or the first finger
  PointerMove,
  PointerUp,
  KeyDown,      // key: lower-case key name ("escape", "space", "a", "left", "return", "f1")
  KeyUp,
  TextInput,    // text: UTF-8 committed by the keyboard or an input method
  TextEditing,  // text: an input method's pre-edit (empty: composition over); cursor: its caret
};

struct WindowEvent {
  WindowEventType type = WindowEventType::Quit;
  glm::ivec2 size{0, 0};
  int pointerId = 0;
  glm::vec2 position{0, 0};
  std::string key;
  bool repeat = false;  // KeyDown from a held key
  std::string text;
  int cursor = 0;
};

}  // namespace engine
