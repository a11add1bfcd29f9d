// The floor for the window's figures: the least a program can do to show frames the
// way palvo does (SDL2, an OpenGL 3.3 core context with a depth buffer, a 540 x 960
// window): start, clear, swap, quit. bench/run_all runs it beside palvo and reads the
// same stderr lines from both, so start-up, exit, frame time and peak memory are each
// compared with what the machine costs anyway.
//   window_floor [--frames N]     (default 2)
// It links nothing of palvo and no benchmark library.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point launched = Clock::now();
  long frames = 2;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      char* end = nullptr;
      frames = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || frames < 1) {
        std::fprintf(stderr, "window_floor: --frames takes a whole number above 0, not '%s'\n", argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "window_floor: unknown argument '%s' (usage: window_floor [--frames N])\n", argv[i]);
      return 2;
    }
  }

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window_floor: cannot start video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("window_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "window_floor: cannot create a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::fprintf(stderr, "window_floor: cannot create an OpenGL 3.3 core context: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  SDL_GL_SetSwapInterval(1);  // as palvo's window asks

  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(frames));
  Clock::time_point last = Clock::now();
  bool quit = false;
  for (long f = 0; f < frames && !quit; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const Clock::time_point now = Clock::now();
    if (f == 0) std::fprintf(stderr, "window_floor: first frame on screen %.1f ms after start\n", Ms(now - launched));
    frameMs.push_back(Ms(now - last));
    last = now;
  }
  // Frame times from the second half of the run, once start-up has settled; the same
  // stretch palvo reports.
  std::vector<double> settled(frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2), frameMs.end());
  std::sort(settled.begin(), settled.end());
  const double median = settled[settled.size() / 2];
  const double p99 = settled[std::min(settled.size() - 1, settled.size() * 99 / 100)];
  std::fprintf(stderr, "window_floor: last frame on screen after %zu frames; the last %zu: median %.3f ms, p99 %.3f ms\n",
               frameMs.size(), settled.size(), median, p99);

  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
