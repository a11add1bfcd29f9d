#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, or a hidden one for
// rendering off screen (screenshots and GL tests under a virtual display).
// The first one starts SDL's video subsystem, which then stays up until the process ends.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/WindowEvent.h"

namespace engine {

struct WindowOptions {
  std::string title = "palvo";
  int width = 540;        // window pixels
  int height = 960;
  bool hidden = false;    // never shown; draw into render targets and read them back
  bool resizable = true;
  bool vsync = true;      // ignored for hidden windows
};

class Window {
 public:
  /// nullptr (and a logged error saying why: no display, no GL 3.3) when it cannot be made.
  static std::unique_ptr<Window> Create(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Hands every pending event to `callback`, in order.
  void PollEvents(const std::function<void(const WindowEvent&)>& callback);
  void Swap();
  void SetTitle(std::string_view title);
  void MakeCurrent();
  /// Starts or stops the platform's text input (input method, on-screen keyboard);
  /// calls that change nothing are skipped.
  void SetTextInput(bool on);
  /// The user's preferred languages, most wanted first, as locale codes ("de_DE",
  /// "ja"); empty when the platform says nothing.
  static std::vector<std::string> PreferredLocales();
  /// The list read from SDL's hint, or else from LANG and LANGUAGE, as SDL reads it on Linux.
  static std::vector<std::string> PreferredLocalesFrom(const char* hint, const char* lang, const char* language);

  glm::ivec2 Size() const;          // window pixels
  glm::ivec2 DrawableSize() const;  // framebuffer pixels
  bool IsHidden() const { return hidden_; }

 private:
  Window() = default;
  void Translate(const void* sdlEvent, const std::function<void(const WindowEvent&)>& callback);
  int FingerSlot(long long fingerId, bool create);

  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool hidden_ = false;
  bool mouseDown_ = false;
  int textInput_ = -1;  // -1: not set by us yet
  // Pointer ids held by fingers: index = pointer id, value = SDL finger id (-1: free).
  std::vector<long long> fingers_;
};

}  // namespace engine
