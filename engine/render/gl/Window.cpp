#include "engine/render/gl/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/SdlLibrary.h"

// Read by LeakSanitizer in sanitizer builds (and by nothing otherwise): libdbus, which
// SDL opens for screen-saver and input-method services, keeps a buffer for the life of
// the process that it never frees. Weak, so another part of the program may bring its own.
extern "C" __attribute__((weak, used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace engine {
namespace {

SDL_Window* AsSdlWindow(void* w) { return static_cast<SDL_Window*>(w); }

std::string KeyName(SDL_Keycode key) {
  std::string name = sdl::Opened().SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  const sdl::Library* library = sdl::Open();
  if (!library) {
    Log::Error("Window: no window without SDL");
    return nullptr;
  }
  const sdl::Library& lib = *library;
  // Touches arrive as touch events; SDL's mouse copies of them would count twice.
  lib.SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Video stays up once started, for the rest of the process (see ~Window).
  if (!lib.SDL_WasInit(SDL_INIT_VIDEO) && lib.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(fmt::format("Window: cannot start video: {}", lib.SDL_GetError()));
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2, which is OpenGL ES 3.0; no multisampling, so the back buffer can be
  // blitted to the page's canvas.
  lib.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  lib.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  lib.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  lib.SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  const char* api = "OpenGL ES 3.0 (WebGL 2)";
#else
  lib.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  lib.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  lib.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  const char* api = "OpenGL 3.3 core";
#endif
  lib.SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A shown window's frames are drawn straight into its framebuffer, depth test and
  // all; a hidden one is only ever drawn through the backend's own targets.
  lib.SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.hidden ? 0 : 24);

#ifdef __EMSCRIPTEN__
  // The page's canvas in CSS pixels: a phone's 3x density would triple every side a
  // software WebGL draws, and the UI scales to the reference size either way.
  Uint32 flags = SDL_WINDOW_OPENGL;
#else
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* sdlWindow = lib.SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
                                           std::max(options.height, 1), flags);
  if (!sdlWindow) {
    Log::Error(fmt::format("Window: cannot create a window: {}", lib.SDL_GetError()));
    return nullptr;
  }
  SDL_GLContext context = lib.SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    Log::Error(fmt::format("Window: cannot create an {} context: {}", api, lib.SDL_GetError()));
    lib.SDL_DestroyWindow(sdlWindow);
    return nullptr;
  }
  if (!options.hidden) lib.SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

  std::unique_ptr<Window> window(new Window());
  window->window_ = sdlWindow;
  window->context_ = context;
  window->hidden_ = options.hidden;
  return window;
}

Window::~Window() {
  if (context_) sdl::Opened().SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) sdl::Opened().SDL_DestroyWindow(AsSdlWindow(window_));
  // SDL's video subsystem is left running: shutting it down unloads the X libraries and
  // D-Bus it opened without freeing all they hold, and a later window (the next test, a
  // restarted run) would only start it again.
}

void Window::MakeCurrent() { sdl::Opened().SDL_GL_MakeCurrent(AsSdlWindow(window_), static_cast<SDL_GLContext>(context_)); }

void Window::SetTextInput(bool on) {
  if (textInput_ == static_cast<int>(on)) return;
  textInput_ = on;
  if (on) sdl::Opened().SDL_StartTextInput();
  else sdl::Opened().SDL_StopTextInput();
}

#ifdef __EMSCRIPTEN__
std::vector<std::string> Window::PreferredLocales() {
  // The browser's language list.
  std::vector<std::string> out;
  SDL_Locale* locales = sdl::Opened().SDL_GetPreferredLocales();
  if (!locales) return out;
  for (SDL_Locale* l = locales; l->language; ++l) {
    std::string code = l->language;
    if (l->country) code += std::string("_") + l->country;
    out.push_back(std::move(code));
  }
  sdl::Opened().SDL_free(locales);
  return out;
}
#else
std::vector<std::string> Window::PreferredLocales() {
  // Read here as SDL reads them on Linux, so a headless run need not open SDL to ask.
  return PreferredLocalesFrom(std::getenv("SDL_PREFERRED_LOCALES"), std::getenv("LANG"), std::getenv("LANGUAGE"));
}
#endif

std::vector<std::string> Window::PreferredLocalesFrom(const char* hint, const char* lang, const char* language) {
  // SDL's buffers hold 127 characters; what it would cut off is cut off here too.
  constexpr std::size_t kLimit = 127;
  auto append = [](std::string& to, std::string_view text) {
    if (to.size() < kLimit) to.append(text.substr(0, kLimit - to.size()));
  };
  std::string list;  // comma-separated
  if (hint) {
    append(list, hint);
  } else {
    // LANG first, then LANGUAGE's colon-separated fallbacks.
    std::string all;
    if (lang) append(all, lang);
    if (language) {
      if (!all.empty()) append(all, ":");
      append(all, language);
    }
    std::string_view rest(all);
    while (true) {
      const std::size_t colon = rest.find(':');
      std::string_view entry = rest.substr(0, colon);
      entry = entry.substr(0, entry.find('.'));  // the codeset
      entry = entry.substr(0, entry.find('@'));  // the modifier
      if (!entry.empty() && entry != "C") {
        if (!list.empty()) append(list, ",");
        append(list, entry);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  // Entries are "language[_COUNTRY]"; spaces around them are dropped.
  std::vector<std::string> out;
  std::size_t i = 0;
  while (true) {
    while (i < list.size() && list[i] == ' ') ++i;
    if (i >= list.size()) break;
    std::string code(1, list[i++]);
    std::string country;
    bool hasCountry = false, ended = false;
    for (; i < list.size(); ++i) {
      const char ch = list[i];
      if (ch == ',') {
        ++i;
        break;
      }
      if (ch == ' ') {
        ended = true;
      } else if (ch == '_') {
        hasCountry = true;
        country.clear();
        ended = false;
      } else if (!ended) {
        (hasCountry ? country : code) += ch;
      }
    }
    out.push_back(hasCountry ? code + "_" + country : code);
  }
  return out;
}

void Window::Swap() { sdl::Opened().SDL_GL_SwapWindow(AsSdlWindow(window_)); }

void Window::SetTitle(std::string_view title) {
  std::string t(title);
  sdl::Opened().SDL_SetWindowTitle(AsSdlWindow(window_), t.c_str());
}

glm::ivec2 Window::Size() const {
  int w = 0, h = 0;
  sdl::Opened().SDL_GetWindowSize(AsSdlWindow(window_), &w, &h);
  return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  sdl::Opened().SDL_GL_GetDrawableSize(AsSdlWindow(window_), &w, &h);
  return {w, h};
}

int Window::FingerSlot(long long fingerId, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == fingerId) return static_cast<int>(i);
  if (!create) return -1;
  // The first finger down while the mouse is up becomes the primary touch, id 0, as on
  // a phone; others take the lowest free id.
  for (size_t i = mouseDown_ ? 1 : 0;; ++i) {
    if (i >= fingers_.size()) fingers_.resize(i + 1, -1);
    if (fingers_[i] == -1) {
      fingers_[i] = fingerId;
      return static_cast<int>(i);
    }
  }
}

void Window::PollEvents(const std::function<void(const WindowEvent&)>& callback) {
  SDL_Event e;
  while (sdl::Opened().SDL_PollEvent(&e)) Translate(&e, callback);
}

void Window::Translate(const void* sdlEvent, const std::function<void(const WindowEvent&)>& callback) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  WindowEvent out;
  switch (e.type) {
    case SDL_QUIT:
      out.type = WindowEventType::Quit;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != sdl::Opened().SDL_GetWindowID(AsSdlWindow(window_))) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.type = WindowEventType::Resized;
          out.size = {e.window.data1, e.window.data2};
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = WindowEventType::FocusLost; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = WindowEventType::FocusGained; break;
        case SDL_WINDOWEVENT_CLOSE: out.type = WindowEventType::Quit; break;
        default: return;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      out.type = mouseDown_ ? WindowEventType::PointerDown : WindowEventType::PointerUp;
      out.pointerId = 0;
      out.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      out.type = WindowEventType::PointerMove;
      out.pointerId = 0;
      out.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = FingerSlot(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      glm::ivec2 size = Size();
      out.type = e.type == SDL_FINGERDOWN   ? WindowEventType::PointerDown
                 : e.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                          : WindowEventType::PointerMove;
      out.pointerId = id;
      out.position = {e.tfinger.x * static_cast<float>(size.x), e.tfinger.y * static_cast<float>(size.y)};
      if (e.type == SDL_FINGERUP) fingers_[static_cast<size_t>(id)] = -1;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
      out.key = KeyName(e.key.keysym.sym);
      out.repeat = e.key.repeat != 0;
      if (out.key.empty()) return;
      break;
    case SDL_TEXTINPUT:
      out.type = WindowEventType::TextInput;
      out.text = e.text.text;
      break;
    case SDL_TEXTEDITING:
      out.type = WindowEventType::TextEditing;
      out.text = e.edit.text;
      out.cursor = e.edit.start;
      break;
    default:
      return;
  }
  callback(out);
}

}  // namespace engine
