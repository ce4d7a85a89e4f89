#include "shell/error_box.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// SDL_ShowSimpleMessageBox needs no initialised SDL. The game itself never
// calls SDL (the engine does); this one call borrows the library only when
// the engine could not be used.
using ShowSimpleMessageBoxFn = int (*)(uint32_t flags, const char* title, const char* message,
                                       void* window);
constexpr uint32_t kMessageBoxError = 0x10;

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

}  // namespace

void ShowStartError(const std::string& message) {
  std::fprintf(stderr, "MorvWorld: %s\n", message.c_str());
  if (!HasDisplay()) return;
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (sdl == nullptr) return;
  auto show = reinterpret_cast<ShowSimpleMessageBoxFn>(dlsym(sdl, "SDL_ShowSimpleMessageBox"));
  if (show != nullptr) show(kMessageBoxError, "Morv World", message.c_str(), nullptr);
  dlclose(sdl);
}
