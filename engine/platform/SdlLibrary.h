#pragma once
// SDL, opened when first wanted rather than when the program starts. A headless run
// never needs it, and loading it with the fifty-odd libraries it links (X11, Wayland,
// PulseAudio, D-Bus, libsystemd) cost every start about 8 ms.
// The web build links SDL in, and the table then points straight at it.
#include <SDL.h>

namespace engine::sdl {

// Every SDL function the engine calls; a call to one not listed here does not link.
#define PALVO_SDL_FUNCTIONS(X)                                                                             \
  X(SDL_GetError) X(SDL_free) X(SDL_WasInit) X(SDL_InitSubSystem) X(SDL_SetHint) X(SDL_GetPreferredLocales) \
  X(SDL_GL_SetAttribute) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GL_CreateContext)                   \
  X(SDL_GL_DeleteContext) X(SDL_GL_MakeCurrent) X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow)              \
  X(SDL_GL_GetDrawableSize) X(SDL_SetWindowTitle) X(SDL_GetWindowSize) X(SDL_GetWindowID) X(SDL_PollEvent)  \
  X(SDL_PushEvent) X(SDL_GetKeyName) X(SDL_StartTextInput) X(SDL_StopTextInput) X(SDL_OpenAudioDevice)      \
  X(SDL_CloseAudioDevice) X(SDL_PauseAudioDevice) X(SDL_GetCurrentAudioDriver)

struct Library {
#define PALVO_SDL_POINTER(name) decltype(&::name) name = nullptr;
  PALVO_SDL_FUNCTIONS(PALVO_SDL_POINTER)
#undef PALVO_SDL_POINTER
};

/// SDL's functions, the library opened by the first call (from any thread; later calls
/// wait for it). nullptr when it cannot be opened or lacks a function: the first call
/// logs why, naming the library, and every call after answers the same.
const Library* Open();

/// For code that runs only after Open() answered (a window or audio device exists);
/// stops the program with a message if it did not.
const Library& Opened();

}  // namespace engine::sdl
