/*
 * Fills one table of SDL function pointers, either from linked symbols or by looking them up in
 * the shared library. Open runs Load once and keeps its answer, a null one included, so a failed
 * load is not tried again.
 */
#include "engine/platform/SdlLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/platform/Log.h"

namespace engine::sdl {
namespace {

// The runtime package's name for it (libsdl2-2.0-0), not the development link.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

const Library* Load() {
  static Library library;
#ifdef __EMSCRIPTEN__
#define PALVO_SDL_LINKED(name) library.name = &::name;
  PALVO_SDL_FUNCTIONS(PALVO_SDL_LINKED)
#undef PALVO_SDL_LINKED
  return &library;
#else
  // Never closed: SDL keeps threads and handlers of its own for the life of the process.
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message when read, so it is called once and its result kept.
    const char* why = dlerror();
    Log::Error(std::string("SDL: cannot open ") + kLibraryName + ": " + (why ? why : "unknown error") +
               " (Debian package libsdl2-2.0-0)");
    return nullptr;
  }
  // The lookup goes on after a missing function, so one run logs all the missing names.
  bool complete = true;
#define PALVO_SDL_LOOKUP(name)                                                                          \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                        \
  if (!library.name) {                                                                                  \
    Log::Error(std::string("SDL: ") + kLibraryName + " has no " #name "; palvo needs SDL 2.0.14 or later"); \
    complete = false;                                                                                   \
  }
  PALVO_SDL_FUNCTIONS(PALVO_SDL_LOOKUP)
#undef PALVO_SDL_LOOKUP
  return complete ? &library : nullptr;
#endif
}

}  // namespace

const Library* Open() {
  // Initialising a local static makes other threads wait until Load has finished.
  static const Library* library = Load();
  return library;
}

const Library& Opened() {
  const Library* library = Open();
  // Stops here with a message rather than returning a reference through a null pointer.
  if (!library) {
    std::fputs("palvo: SDL was used without being opened\n", stderr);
    std::abort();
  }
  return *library;
}

}  // namespace engine::sdl
