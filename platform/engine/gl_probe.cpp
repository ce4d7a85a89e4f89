// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// morv-gl-probe: prints "gpu" when OpenGL draws on a graphics processor, and
// "software" when it is a software rasteriser (Mesa's llvmpipe, softpipe,
// swrast) or missing. The engine runs it once when it opens a window and
// chooses its renderer by the answer; running it as a process of its own
// keeps the OpenGL driver's libraries out of the game's memory.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::puts("software");
    return 0;
  }
  bool software = true;
  SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (probe != nullptr) {
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
      using GetString = const unsigned char* (*)(unsigned int);
      auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      constexpr unsigned int kGlRenderer = 0x1F01;
      const char* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
      software = name == nullptr || std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                 std::strstr(name, "swrast") || std::strstr(name, "Software");
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
  }
  std::puts(software ? "software" : "gpu");
  std::fflush(stdout);
  SDL_Quit();
  return 0;
}
