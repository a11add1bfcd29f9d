# The libraries of the web build, from build/web-deps (scripts/web-deps fills it), under
# the target names the desktop build gets from find_package, so the rest of the build
# is the same for both.
set(PALVO_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "What scripts/web-deps fetched and built")
if(NOT EXISTS "${PALVO_WEB_DEPS}/sqlite/.unpacked")
  message(FATAL_ERROR "The web build needs ${PALVO_WEB_DEPS}; run scripts/web-deps (or scripts/web) first")
endif()

# Threads where the page is cross-origin isolated (the served folder sends the headers).
option(PALVO_WEB_THREADS "Web build with a worker thread (needs cross-origin isolation)" ON)
if(PALVO_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()

# SDL2 from its sources with the configuration header SDL ships for emscripten, as
# emscripten's own build of it does: SDL's CMake configure runs some hundred compiler
# checks, each a slow emcc call, to find what that header already says. The generic
# sources of every subsystem, and the drivers that header turns on.
set(_sdl "${PALVO_WEB_DEPS}/sdl2")
set(_sdl_dirs . atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power render
  render/software sensor stdlib thread timer video video/yuv2rgb audio/disk audio/dummy audio/emscripten
  video/emscripten video/dummy joystick/emscripten joystick/virtual power/emscripten filesystem/emscripten
  timer/unix haptic/dummy sensor/dummy loadso/dlopen locale/emscripten misc/emscripten)
if(PALVO_WEB_THREADS)
  list(APPEND _sdl_dirs thread/pthread)
else()
  list(APPEND _sdl_dirs thread/generic)
endif()
set(_sdl_sources "")
foreach(d ${_sdl_dirs})
  file(GLOB _found "${_sdl}/src/${d}/*.c")
  list(APPEND _sdl_sources ${_found})
endforeach()
add_library(palvo_web_sdl2 STATIC ${_sdl_sources})
target_include_directories(palvo_web_sdl2 SYSTEM PUBLIC "${_sdl}/include")
target_compile_options(palvo_web_sdl2 PRIVATE -w)
add_library(SDL2::SDL2 ALIAS palvo_web_sdl2)

set(_headers "${PALVO_WEB_DEPS}/include")
add_library(palvo_web_headers INTERFACE)
target_include_directories(palvo_web_headers SYSTEM INTERFACE "${_headers}")
foreach(t nlohmann_json::nlohmann_json glm::glm CLI11::CLI11 Threads::Threads)
  add_library(${t} ALIAS palvo_web_headers)
endforeach()
add_library(palvo_web_fmt INTERFACE)
target_link_libraries(palvo_web_fmt INTERFACE palvo_web_headers)
target_compile_definitions(palvo_web_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS palvo_web_fmt)

# GL comes from the GLES3 headers and emscripten's WebGL library: nothing to load.
add_library(palvo_web_epoxy INTERFACE)
add_library(PkgConfig::EPOXY ALIAS palvo_web_epoxy)

# Debian's stb ships its implementations in libstb; here they are compiled once.
add_library(palvo_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/StbImplementation.c")
target_include_directories(palvo_web_stb SYSTEM PUBLIC "${_headers}/stb")
target_compile_options(palvo_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS palvo_web_stb)

# SQLite: the amalgamation. Shared-cache and the load extension are of no use in a page.
add_library(palvo_web_sqlite STATIC "${PALVO_WEB_DEPS}/sqlite/sqlite3.c")
target_include_directories(palvo_web_sqlite SYSTEM PUBLIC "${PALVO_WEB_DEPS}/sqlite")
target_compile_definitions(palvo_web_sqlite PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_SHARED_CACHE
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0 $<IF:$<BOOL:${PALVO_WEB_THREADS}>,SQLITE_THREADSAFE=1,SQLITE_THREADSAFE=0>)
target_compile_options(palvo_web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS palvo_web_sqlite)

# Bullet: its three unity sources, single precision as Debian's build.
set(_bullet "${PALVO_WEB_DEPS}/bullet/src")
add_library(palvo_web_bullet STATIC "${_bullet}/btLinearMathAll.cpp" "${_bullet}/btBulletCollisionAll.cpp"
  "${_bullet}/btBulletDynamicsAll.cpp")
target_include_directories(palvo_web_bullet SYSTEM PUBLIC "${_bullet}")
target_compile_options(palvo_web_bullet PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS palvo_web_bullet)
set(BULLET_INCLUDE_DIRS "${_bullet}")

# Emscripten's libc++ has coroutines only as <experimental/coroutine> (engine/loop/Coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
