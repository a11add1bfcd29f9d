#pragma once
// The GL the backend draws with, on each edition: desktop OpenGL 3.3 core loaded
// through libepoxy, or OpenGL ES 3.0 (WebGL 2 in a browser) from the GLES3 headers,
// where the functions are linked directly. The backend keeps to what both offer;
// what differs (the shader version line, how the context is checked) is here.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kEs = true;
// ES needs a float precision in fragment shaders; high keeps fog and lighting as on desktop.
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline constexpr const char* kApiName = "OpenGL ES 3.0";
#else
inline constexpr bool kEs = false;
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline constexpr const char* kApiName = "OpenGL 3.3 core";
#endif

/// The context's version as major * 10 + minor, and whether it is the API this edition
/// draws with; on ES the version string reads "OpenGL ES 3.0 ..." (or "WebGL 2.0 ...").
inline bool ContextFits(int& version) {
#ifdef __EMSCRIPTEN__
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  version = major * 10 + minor;
  return version >= 30;
#else
  version = epoxy_gl_version();
  return version >= 33 && epoxy_is_desktop_gl();
#endif
}

}  // namespace engine::gl
