// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/error_box.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace {

// SDL_ShowSimpleMessageBox needs no initialised SDL. The game itself never
// calls SDL (the engine does); this one call borrows the library only when
// the engine could not be used.
using ShowSimpleMessageBoxFn = int (*)(uint32_t flags, const char* title, const char* message, void* window);
constexpr uint32_t kMessageBoxError = 0x10;

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

// SDL shows the box through zenity or its own X11 window.
bool ShowWithSdl(const std::string& message) {
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (sdl == nullptr) return false;
  auto show = reinterpret_cast<ShowSimpleMessageBoxFn>(dlsym(sdl, "SDL_ShowSimpleMessageBox"));
  const bool shown = show != nullptr && show(kMessageBoxError, "Morv World", message.c_str(), nullptr) == 0;
  dlclose(sdl);
  return shown;
}

// The plain X11 message program, where SDL found no way; the message is one
// argument of its own, no shell is involved. Waits until it is dismissed.
void ShowWithXmessage(const std::string& message) {
  char program[] = "xmessage";
  char center[] = "-center";
  std::string text = message;
  char* argv[] = {program, center, text.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void ShowStartError(const std::string& message) {
  std::fprintf(stderr, "MorvWorld: %s\n", message.c_str());
  if (!HasDisplay()) return;
  if (!ShowWithSdl(message)) ShowWithXmessage(message);
}
