// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/run_options.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/paths.h"

#ifndef MORV_VERSION
#define MORV_VERSION "0"
#endif

namespace {

// The options of this run; until SetRunOptions they are the defaults (display -1, every string
// empty), and RestartCommandLine reads them to build the next process's arguments.
RunOptions g_options;

constexpr const char* kUsage =
    "Usage: morvworld [OPTION]...\n"
    "Morv World, a 2D arcade platform game: a cosmonaut with a jet pack leads\n"
    "mutated creatures back to their machines.\n"
    "\n"
    "  --windowed        play in an 800 x 600 window, for this run only\n"
    "  --fullscreen      play full screen, for this run only\n"
    "  --data-dir DIR    read the pictures, sounds and songs from DIR, the folder\n"
    "                    that holds data/ and sound/\n"
    "  --renderer=NAME   draw with the software renderer, OpenGL or the one that\n"
    "                    suits the machine: software, opengl or auto (default)\n"
    "  --replay FILE     watch the game of a replay file, then exit (keys 1, 2, 4:\n"
    "                    speed; Pause pauses; Esc leaves). Exit status 2 when the\n"
    "                    file cannot be read or played, 3 when play departs from it\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "Keys: arrows run and jump (Up fires the jet pack), Down drops faster, Esc\n"
    "leaves a game, Pause pauses it, Alt+Enter switches between window and full\n"
    "screen, F12 (the boss key) hides the game. A gamepad: stick or D-pad for the\n"
    "arrows, A or Start confirms, B or Back goes back; unplugging it pauses play.\n"
    "\n"
    "Settings and high scores are kept in $XDG_DATA_HOME/MorvWorld/data/\n"
    "(~/.local/share/MorvWorld/data/ when XDG_DATA_HOME is not set), the replays\n"
    "of finished games beside it in replays/.\n";

// Prints the message and a pointer to --help on `err`, and returns 2, so each error path in
// ParseCommandLine can return its result directly as the exit status.
int Wrong(std::FILE* err, const std::string& message) {
  std::fprintf(err, "morvworld: %s\nTry 'morvworld --help' for more information.\n", message.c_str());
  return 2;
}

}  // namespace

// `options` is written only when the whole command line is accepted; help, version and errors
// leave it as it was. Arguments are read in order, so "--bogus --help" returns 2 and "--help
// --bogus" returns 0.
int ParseCommandLine(int argc, const char* const* argv, RunOptions* options, std::FILE* out, std::FILE* err) {
  RunOptions parsed;
  const char* display_option = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, out);
      return 0;
    }
    if (arg == "-V" || arg == "--version") {
      std::fprintf(out, "Morv World %s\n", MORV_VERSION);
      return 0;
    }
    if (arg == "--windowed" || arg == "--fullscreen") {
      const int display = arg == "--windowed" ? 1 : 0;
      // display_option records whether either flag was seen, since parsed.display starts at -1:
      // "--windowed --windowed" is accepted, "--windowed --fullscreen" is refused.
      if (display_option != nullptr && parsed.display != display)
        return Wrong(err, std::string("--windowed and --fullscreen cannot be used together"));
      parsed.display = display;
      display_option = argv[i];
      continue;
    }
    // Both "--data-dir DIR" and "--data-dir=DIR" are taken; a later data folder replaces an
    // earlier one.
    if (arg == "--data-dir" || arg.starts_with("--data-dir=")) {
      std::string dir;
      if (arg == "--data-dir") {
        // With no argument left the option is an error; otherwise ++i consumes the next argument
        // as the folder, even one that starts with "-", and the loop skips it.
        if (i + 1 >= argc) return Wrong(err, "option '--data-dir' needs a folder");
        dir = argv[++i];
      } else {
        dir = std::string(arg.substr(std::strlen("--data-dir=")));
      }
      if (dir.empty()) return Wrong(err, "option '--data-dir' needs a folder");
      // realpath makes the folder absolute and fails for a path that does not exist; its result is
      // allocated with malloc, hence free once copied.
      char* real = realpath(dir.c_str(), nullptr);
      if (real == nullptr) return Wrong(err, "'" + dir + "' (--data-dir): " + std::strerror(errno));
      parsed.data_dir = real;
      free(real);
      // The check runs on the resolved path, while the message names the folder as it was typed.
      if (!HoldsGameData(parsed.data_dir))
        return Wrong(err, "'" + dir + "' (--data-dir) holds no data/ folder");
      continue;
    }
    if (arg == "--renderer" || arg.starts_with("--renderer=")) {
      std::string name;
      if (arg == "--renderer") {
        if (i + 1 >= argc) return Wrong(err, "option '--renderer' needs a name");
        name = argv[++i];
      } else {
        name = std::string(arg.substr(std::strlen("--renderer=")));
      }
      // An empty name fails here too, as it is none of the three.
      if (name != "software" && name != "opengl" && name != "auto")
        return Wrong(err, "unknown renderer '" + name + "' (software, opengl or auto)");
      parsed.renderer = name;
      continue;
    }
    if (arg == "--replay" || arg.starts_with("--replay=")) {
      std::string file;
      if (arg == "--replay") {
        if (i + 1 >= argc) return Wrong(err, "option '--replay' needs a file");
        file = argv[++i];
      } else {
        file = std::string(arg.substr(std::strlen("--replay=")));
      }
      // Only emptiness is checked; whether the file can be read is found out when it is played.
      if (file.empty()) return Wrong(err, "option '--replay' needs a file");
      parsed.replay = file;
      continue;
    }
    // Any other argument ends parsing: one starting with "-" (even "-" alone) is an unknown
    // option, anything else an unexpected argument.
    if (arg.starts_with("-")) return Wrong(err, "unknown option '" + std::string(arg) + "'");
    return Wrong(err, "unexpected argument '" + std::string(arg) + "'");
  }
  *options = parsed;
  return -1;
}

void SetRunOptions(const RunOptions& options) {
  g_options = options;
  SetRunDisplay(options.display);
  // The engine reads its renderer from the environment when it opens; the
  // restarted process inherits it.
  if (!options.renderer.empty()) setenv("MORV_RENDERER", options.renderer.c_str(), 1);
  if (!options.data_dir.empty()) {
    SetGameDir(options.data_dir);
    setenv(kDataDirVariable, options.data_dir.c_str(), 1);
  }
}

const RunOptions& CurrentRunOptions() { return g_options; }

// Neither the renderer nor the replay file goes on the restart command line; when ProgramPath is
// empty the executable is looked for beside ProgramDir().
std::vector<std::string> RestartCommandLine() {
  std::string program = ProgramPath();
  if (program.empty()) program = ProgramDir() + "/MorvWorld";
  std::vector<std::string> args{program};
  if (!g_options.data_dir.empty()) {
    args.push_back("--data-dir");
    args.push_back(g_options.data_dir);
  }
  // The display flag is repeated only while Settings.Display still matches it; after a switch has
  // flipped Settings.Display the flag is left out, so the next start follows the settings. For
  // example, "--fullscreen" gives 0, and a switch makes Settings.Display 1, so no flag is passed.
  if (g_options.display >= 0 && Settings.Display == g_options.display)
    args.push_back(g_options.display != 0 ? "--windowed" : "--fullscreen");
  return args;
}
