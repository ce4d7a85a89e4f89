// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The command line, the one-run display mode against the settings file, what
// the self-restart passes on, and how the installed tree finds its engine and
// data from the program's own place.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menus/records.h"
#include "platform/engine_binding.h"
#include "platform/paths.h"
#include "shell/run_options.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder tree, removed at the end of the test.
class TempTree : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX of pattern in place. canonical resolves links such as a linked
  // /tmp, so paths built from root_ compare equal to the resolved paths that the code under test
  // returns.
  void SetUp() override {
    char pattern[] = "/tmp/morv_install_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = fs::canonical(pattern);
  }
  // Undoes the process-wide changes the tests make (the data-folder variable, the run options and
  // the game folder), so that one test's state does not carry into the next.
  void TearDown() override {
    unsetenv(kDataDirVariable);
    SetRunOptions(RunOptions{});
    SetGameDir("");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Dir(const std::string& rel) {
    fs::create_directories(root_ / rel);
    return root_ / rel;
  }
  // Makes a one-byte file, creating its parent folders first, so that existence checks find it.
  void Touch(const std::string& rel) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << "x";
  }
  fs::path root_;
};

// Runs ParseCommandLine on `args` and keeps what it printed.
struct Parsed {
  int status;
  RunOptions options;
  std::string out, err;
};
// Puts the program name first as argv[0]. open_memstream gathers what ParseCommandLine prints into
// heap buffers whose pointer and length are final only after fclose, so the strings are built
// after closing and the buffers are then released with free.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "morvworld");
  std::vector<const char*> argv;
  // The pointers point into args, which outlives the call below.
  for (const std::string& a : args) argv.push_back(a.c_str());
  Parsed p{};
  char* out_buf = nullptr;
  char* err_buf = nullptr;
  size_t out_len = 0, err_len = 0;
  std::FILE* out = open_memstream(&out_buf, &out_len);
  std::FILE* err = open_memstream(&err_buf, &err_len);
  p.status = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &p.options, out, err);
  std::fclose(out);
  std::fclose(err);
  p.out.assign(out_buf, out_len);
  p.err.assign(err_buf, err_len);
  free(out_buf);
  free(err_buf);
  return p;
}

struct LineCase {
  const char* name;
  std::vector<std::string> args;
  int status;       // -1: the game runs
  int display;      // the display of the run when it runs
  const char* out;  // part of what goes to standard output, or ""
  const char* err;  // part of what goes to standard error, or ""
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

// An empty expected fragment matches any text. A status of 2 is a usage error, which must print
// nothing to standard output; every other status must print nothing to standard error.
TEST_P(CommandLineTest, RunsOrEndsWithItsStatusAndMessage) {
  const LineCase& c = GetParam();
  const Parsed p = Parse(c.args);
  EXPECT_EQ(p.status, c.status);
  // The display is compared only when the game runs, because a run that ends early has no display
  // to check.
  if (c.status < 0) {
    EXPECT_EQ(p.options.display, c.display);
  }
  EXPECT_NE(p.out.find(c.out), std::string::npos) << p.out;
  EXPECT_NE(p.err.find(c.err), std::string::npos) << p.err;
  if (c.status == 2) {
    EXPECT_EQ(p.out, "");
  } else {
    EXPECT_EQ(p.err, "");
  }
}

// ShortHelp shows that help ends the parse with status 0 even when an unknown option follows.
// DataDirWithoutData uses /proc as a folder that exists but holds no data/. The last lambda turns
// each case's name into its test name, so the names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        LineCase{"Nothing", {}, -1, -1, "", ""}, LineCase{"Windowed", {"--windowed"}, -1, 1, "", ""},
        LineCase{"FullScreen", {"--fullscreen"}, -1, 0, "", ""},
        LineCase{"SameTwice", {"--fullscreen", "--fullscreen"}, -1, 0, "", ""},
        LineCase{"Help", {"--help"}, 0, -1, "--data-dir DIR", ""},
        LineCase{"ShortHelp", {"-h", "--bogus"}, 0, -1, "Usage: morvworld", ""},
        LineCase{"Version", {"--version"}, 0, -1, "Morv World 1.", ""},
        LineCase{"ShortVersion", {"-V"}, 0, -1, "Morv World ", ""},
        LineCase{"Unknown", {"--bogus"}, 2, -1, "", "unknown option '--bogus'"},
        LineCase{"UnknownAfterGood", {"--windowed", "-x"}, 2, -1, "", "unknown option '-x'"},
        LineCase{"Argument", {"level3"}, 2, -1, "", "unexpected argument 'level3'"},
        LineCase{"BothDisplays", {"--windowed", "--fullscreen"}, 2, -1, "", "cannot be used together"},
        LineCase{"DataDirWithoutFolder", {"--data-dir"}, 2, -1, "", "needs a folder"},
        LineCase{"DataDirEmpty", {"--data-dir="}, 2, -1, "", "needs a folder"},
        LineCase{"DataDirMissing", {"--data-dir", "/nonexistent/morv"}, 2, -1, "", "/nonexistent/morv"},
        LineCase{"DataDirWithoutData", {"--data-dir", "/proc"}, 2, -1, "", "holds no data/ folder"},
        LineCase{"Renderer", {"--renderer=software"}, -1, -1, "", ""},
        LineCase{"RendererApart", {"--renderer", "opengl"}, -1, -1, "", ""},
        LineCase{"RendererUnknown", {"--renderer=vulkan"}, 2, -1, "", "unknown renderer 'vulkan'"},
        LineCase{"RendererWithoutName", {"--renderer"}, 2, -1, "", "needs a name"},
        LineCase{"Replay", {"--replay", "game.mwrp"}, -1, -1, "", ""},
        LineCase{"ReplayWithoutFile", {"--replay"}, 2, -1, "", "needs a file"},
        LineCase{"ReplayEmpty", {"--replay="}, 2, -1, "", "needs a file"},
        LineCase{"HelpListsReplay", {"--help"}, 0, -1, "--replay FILE", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Both --replay FILE and --replay=FILE keep the file name, and an option after it does not change
// it; with no option the name stays empty.
TEST(CommandLine, ReplayFileIsKeptInBothSpellings) {
  EXPECT_EQ(Parse({"--replay", "a.mwrp"}).options.replay, "a.mwrp");
  EXPECT_EQ(Parse({"--replay=b.mwrp", "--windowed"}).options.replay, "b.mwrp");
  EXPECT_EQ(Parse({}).options.replay, "");
}

TEST(CommandLine, RendererNameIsKeptInBothSpellings) {
  EXPECT_EQ(Parse({"--renderer=software"}).options.renderer, "software");
  EXPECT_EQ(Parse({"--renderer", "opengl"}).options.renderer, "opengl");
  EXPECT_EQ(Parse({}).options.renderer, "");
}

// The tree holds Data with a capital letter, and the option is still accepted. The relative names
// are resolved against the working folder set by chdir, and a leading ./ and a trailing / are
// dropped from the stored folder.
TEST_F(TempTree, DataDirIsMadeAbsoluteInBothSpellings) {
  Dir("tree/Data");
  ASSERT_EQ(chdir(root_.c_str()), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--data-dir", "tree"}, std::vector<std::string>{"--data-dir=./tree/"}}) {
    const Parsed p = Parse(args);
    EXPECT_EQ(p.status, -1) << p.err;
    EXPECT_EQ(p.options.data_dir, (root_ / "tree").string());
  }
}

// Game file names use backslashes and either case of data. Before SetRunOptions the build folder
// serves the file. Afterwards the option's folder, which reaches the environment through
// kDataDirVariable, serves it, even though SetGameDir names build again.
TEST_F(TempTree, DataDirReachesTheEngineThroughTheEnvironmentAndBeatsEveryOtherFolder) {
  Touch("elsewhere/data/x.png");
  Touch("build/data/x.png");
  SetGameDir((root_ / "build").string());  // as the engine sets its own folder
  EXPECT_EQ(GameFile("data\\x.png"), (root_ / "build/data/x.png").string());
  RunOptions options;
  options.data_dir = (root_ / "elsewhere").string();
  SetRunOptions(options);
  ASSERT_NE(getenv(kDataDirVariable), nullptr);
  EXPECT_EQ(std::string(getenv(kDataDirVariable)), options.data_dir);
  SetGameDir((root_ / "build").string());
  EXPECT_EQ(GameFile("Data\\x.png"), (root_ / "elsewhere/data/x.png").string());
}

// The display of the run against the stored settings: what is written when
// the player changes something else, and when he switches the display.
struct DisplayCase {
  const char* name;
  int run_display;       // -1, 0, 1
  uint8_t stored;        // Display in the file
  bool player_switches;  // the player flips Display before the write
  uint8_t in_memory;     // Settings.Display while playing
  uint8_t written;       // Display written by WriteSettings
  const char* passed;    // display option on the restart's command line, or ""
};

class RunDisplayTest : public ::testing::TestWithParam<DisplayCase> {
 protected:
  void TearDown() override { SetRunOptions(RunOptions{}); }
};

// Trace of FullScreenOverWindow: the stored value is 1, the run option 0 makes the in-memory
// Display 0, 1 is written back, and the restart passes --fullscreen. Once the player switches the
// display, the in-memory value is written and no display option is passed.
TEST_P(RunDisplayTest, StaysOutOfTheSettingsFileAndGoesOnToTheRestartedProcess) {
  const DisplayCase& c = GetParam();
  RunOptions options;
  options.display = c.run_display;
  SetRunOptions(options);
  TSettings s = DefaultSettings();
  s.Display = c.stored;
  s.Sound = 0;
  ApplyRunDisplay(s);
  EXPECT_EQ(s.Display, c.in_memory);
  // Flips the display between 0 and 1, as the player's switch would.
  if (c.player_switches) s.Display = s.Display == 0 ? 1 : 0;
  const TSettings stored = SettingsToStore(s);
  EXPECT_EQ(stored.Display, c.written);
  EXPECT_EQ(stored.Sound, 0);  // the other settings are written as they are

  // RestartCommandLine takes no arguments, so the state it reads (the run options and the
  // settings) is set before it is called.
  Settings = s;
  const std::vector<std::string> line = RestartCommandLine();
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.front(), ProgramPath());
  const bool windowed = std::find(line.begin(), line.end(), "--windowed") != line.end();
  const bool full = std::find(line.begin(), line.end(), "--fullscreen") != line.end();
  EXPECT_EQ(windowed, std::string(c.passed) == "--windowed");
  EXPECT_EQ(full, std::string(c.passed) == "--fullscreen");
}

// Trace of NoOptionSwitch: with no option, Display keeps the stored 1, the player's switch to 0 is
// what gets written, and nothing is passed on.
INSTANTIATE_TEST_SUITE_P(
    Displays, RunDisplayTest,
    ::testing::Values(DisplayCase{"NoOption", -1, 1, false, 1, 1, ""},
                      DisplayCase{"NoOptionSwitch", -1, 1, true, 1, 0, ""},
                      DisplayCase{"FullScreenOverWindow", 0, 1, false, 0, 1, "--fullscreen"},
                      DisplayCase{"FullScreenThenSwitchedToWindow", 0, 1, true, 0, 1, ""},
                      DisplayCase{"WindowOverFullScreen", 1, 0, false, 1, 0, "--windowed"},
                      DisplayCase{"WindowThenSwitchedToFullScreen", 1, 0, true, 1, 0, ""},
                      DisplayCase{"FullScreenOverFullScreenSwitched", 0, 0, true, 0, 1, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// The space in the folder name shows that the folder travels as one argument. The cleanup runs
// before the assertions, so a failing ASSERT cannot leave the options or the environment variable
// set.
TEST(RestartCommandLine, PassesTheDataFolderOn) {
  RunOptions options;
  options.data_dir = "/opt/morv data";  // one argument, however it is spelt
  SetRunOptions(options);
  const std::vector<std::string> line = RestartCommandLine();
  SetRunOptions(RunOptions{});
  unsetenv(kDataDirVariable);
  SetGameDir("");
  // Expects three elements: the program path, --data-dir and the folder. No display option
  // appears, because the default options set none.
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[1], "--data-dir");
  EXPECT_EQ(line[2], "/opt/morv data");
}

// Three layouts are built: a build folder holding data/ directly, a prefix with bin, lib/morvworld
// and share/morvworld, and a games tree under usr. From either the program's folder or the
// engine's folder, the share folder holding data/ is found.
TEST_F(TempTree, TheGameFolderIsFoundFromTheProgramOrTheEngineInEveryLayout) {
  Dir("build/game/data");
  Dir("prefix/bin");
  Dir("prefix/lib/morvworld");
  Dir("prefix/share/morvworld/data");
  Dir("bare/bin");
  Dir("usr/games");
  Dir("usr/lib/games/morvworld");
  Dir("usr/share/games/morvworld/data");
  const std::string share = (root_ / "prefix/share/morvworld").string();
  const std::string debian = (root_ / "usr/share/games/morvworld").string();
  EXPECT_EQ(FindGameDir((root_ / "build/game").string()), (root_ / "build/game").string());
  EXPECT_EQ(FindGameDir((root_ / "prefix/bin").string()), share);
  EXPECT_EQ(FindGameDir((root_ / "prefix/lib/morvworld").string()), share);
  EXPECT_EQ(FindGameDir((root_ / "usr/games").string()), debian);
  EXPECT_EQ(FindGameDir((root_ / "usr/lib/games/morvworld").string()), debian);
  // Nothing found: the folder itself, where a missing file is reported.
  EXPECT_EQ(FindGameDir((root_ / "bare/bin").string()), (root_ / "bare/bin").string());

  // With the engine folder set as the game folder, GameFile resolves into the share folder found
  // from it.
  Touch("prefix/share/morvworld/data/sprite.x");
  SetGameDir((root_ / "prefix/lib/morvworld").string());
  EXPECT_EQ(GameFile("data\\sprite.x"), share + "/data/sprite.x");
}

// The installed-layout results go through fs::canonical before comparing, so they may be spelt
// differently from the plain path, while the build result is compared exactly as returned.
TEST_F(TempTree, TheEngineLibraryLiesBesideTheProgramOrInTheInstalledLibFolder) {
  Touch("build/game/lib3impact.so");
  Touch("prefix/lib/morvworld/lib3impact.so");
  Touch("usr/lib/games/morvworld/lib3impact.so");
  Dir("prefix/bin");
  Dir("usr/games");
  Dir("bare/bin");
  EXPECT_EQ(fs::canonical(EngineLibraryPath((root_ / "usr/games").string())),
            root_ / "usr/lib/games/morvworld/lib3impact.so");
  EXPECT_EQ(EngineLibraryPath((root_ / "build/game").string()),
            (root_ / "build/game/lib3impact.so").string());
  EXPECT_EQ(fs::canonical(EngineLibraryPath((root_ / "prefix/bin").string())),
            root_ / "prefix/lib/morvworld/lib3impact.so");
  // Neither: the name beside the program, for the loader's message.
  EXPECT_EQ(EngineLibraryPath((root_ / "bare/bin").string()), (root_ / "bare/bin/lib3impact.so").string());
}

}  // namespace
