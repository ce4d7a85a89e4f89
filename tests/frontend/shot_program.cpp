#include "tests/frontend/shot_program.h"

#include <stdlib.h>

#include <cstdio>

#include "platform/engine_binding.h"
#include "platform/paths.h"

int StartShotProgram(int argc, char** argv, const char* name, std::string* out) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <game folder> <output folder>\n", argv[0]);
    return 2;
  }
  const std::string game_dir = argv[1];
  *out = argv[2];
  std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
  SetUserDir(mkdtemp(pattern.data()));
  SetGameDir(game_dir);
  if (!BindEngine(game_dir + "/" + kEngineLibraryName)) {
    std::fprintf(stderr, "no engine in %s\n", game_dir.c_str());
    return 1;
  }
  return -1;
}
