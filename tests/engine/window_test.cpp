// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine in a real window on a private X server: the same scenes drawn
// by the software renderer and by OpenGL (Mesa's llvmpipe) must look alike,
// the OpenGL probe must leave no driver in the process, and a full screen
// that no window manager grants must still show the whole canvas.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine_api.h"
#include "engine_binding.h"
#include "image_codec.h"
#include "tests/build_paths.h"
#include "xvfb_server.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// The test process's id, also in the children it forks: they save the
// frames that it reads.
const pid_t kTestProcess = getpid();

std::string FramePath(const std::string& name) {
  return ::testing::TempDir() + "window_" + name + "_" + std::to_string(kTestProcess) + ".png";
}

int Texture(const eng::Image& image) {
  std::vector<uint8_t> png;
  EXPECT_TRUE(eng::EncodePng(image, true, &png));
  return iTextureCreateFromMemory(png.data(), static_cast<uint32_t>(png.size()), 0);
}

// A picture whose pixels come from f(x, y).
eng::Image Picture(int w, int h, const std::function<uint32_t(int, int)>& f) {
  eng::Image image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.At(x, y) = f(x, y);
  return image;
}

int Sprite(int texture, float x, float y, float sx, float sy, int priority) {
  const int sprite = iSpriteCreate("data\\sprite.x", 1);
  iSpriteTextureSwap(sprite, texture);
  const float at[2] = {x, y}, scale[2] = {sx, sy};
  iSpriteLocationSet(sprite, at);
  iSpriteScaleSet(sprite, scale);
  iSpritePrioritySet(sprite, priority);
  iSpriteShow(sprite);
  return sprite;
}

// Opens the engine: headless (off-screen, software) or in a window of the
// current display with the renderer MORV_RENDERER names.
bool Open(bool headless, bool fullscreen) {
  engConfigure(headless ? ENG_HEADLESS : 0);
  i3ImpactOpen(nullptr, 0);
  const int32_t record[6] = {0, 0, 15360000, 0, fullscreen ? -1 : 0, -1};
  if (i3ImpactSettings(record) != 1) return false;
  iEscEnable(0);
  const int camera = iCameraCreate(0, 0, 1, 1);
  const float home[3] = {0, 0, -10};
  iCameraLocationSet(camera, home);
  return true;
}

void Frames(
    int n, const std::function<void()>& run = [] {}) {
  for (int i = 0; i < n; ++i) {
    i3ImpactMain();
    run();
    i3ImpactRender();
  }
}

// ---- Scenes, made from engine calls as the game makes its screens ----------

// Play: a backdrop, blocks, a figure, the jet's additive particles and the
// HUD. Returns the per-frame work (particles and texts).
std::function<void()> LevelScene() {
  const int backdrop = Texture(Picture(2048, 1024, [](int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>(20 + y / 8) << 16) |
           (static_cast<uint32_t>(40 + x / 16) << 8) | 120u;
  }));
  Sprite(backdrop, 0, 0, 51.2f, 25.6f, 2);
  const int block = Texture(Picture(64, 64, [](int x, int y) {
    const bool edge = x < 3 || y < 3 || x > 60 || y > 60;
    return edge ? 0xFF201008u
                : 0xFF000000u | (static_cast<uint32_t>(150 + y) << 8) | (static_cast<uint32_t>(90 + x) << 16);
  }));
  for (int i = 0; i < 6; ++i) Sprite(block, -10.f + 2.56f * static_cast<float>(i), -6.f, 1.6f, 1.6f, 2);
  // A round figure with a soft edge, 1:1 (85 pixels at scale 2.125).
  const int figure = Texture(Picture(85, 85, [](int x, int y) {
    const float d = std::hypot(static_cast<float>(x) - 42.f, static_cast<float>(y) - 42.f);
    const uint32_t a = static_cast<uint32_t>(std::clamp((40.f - d) * 64.f, 0.f, 255.f));
    return (a << 24) | 0x00E0A040u;
  }));
  Sprite(figure, -2, -3.2f, 2.125f, 2.125f, 0);

  const int font = iFontCreate("data\\_font\\Bountiful.wid", 1);
  const int system = iParticleCreate("data\\particle_clot.dds", 2000);
  iParticleRenderModeSet(system, 1);
  const float from[3] = {1, 0.8f, 0.3f}, to[3] = {0.8f, 0.2f, 0.1f};
  iParticleColorSet(system, from, to);
  iParticleLifeTimeSet(system, 0.6f);
  const float gravity[3] = {0, -2, 0};
  iParticleGravitySet(system, gravity);
  iParticleShow(system);
  const int emitter = iParticleEmitterCreate(system);
  const float at[3] = {-2 * 5.5f / 16, -4.5f * 5.5f / 16, 0};
  iParticleEmitterLocationSet(emitter, at);
  const float down_a[3] = {-0.3f, -1, 0}, down_b[3] = {0.3f, -1, 0};
  iParticleEmitterDirectionSet(emitter, down_a, down_b);
  iParticleEmitterSpeedSet(emitter, 1, 1);
  const float big[2] = {0.6f, 0.6f}, small[2] = {0.2f, 0.2f};
  iParticleEmitterScaleSet(emitter, big, small);
  return [emitter, font] {
    iParticleEmitterEmit(emitter, 10, 1);
    const float scale[2] = {0.8f, 0.8f};
    const float score_at[2] = {-15, 11}, level_at[2] = {6, 11};
    iPrintColorSet(1, 1, 0, 1);
    iPrint("SCORE 12340", score_at, scale, 0.1f, font);
    iPrint("LEVEL 3", level_at, scale, 0.1f, font);
    iPrintColorSet(1, 1, 1, 1);
  };
}

// A menu: an opaque panel with a frame, and its items.
std::function<void()> MenuScene() {
  const int panel = Texture(Picture(512, 384, [](int x, int y) {
    const bool frame = x < 12 || y < 12 || x >= 500 || y >= 372;
    return frame ? 0xFF6A3A10u : 0xF0203050u + (static_cast<uint32_t>(y / 6) << 8);
  }));
  Sprite(panel, 0, 0, 12.8f, 9.6f, 0);
  const int font = iFontCreate("data\\_font\\Bountiful.wid", 1);
  return [font] {
    const char* items[] = {"NEW GAME", "OPTIONS", "HIGH SCORES", "EXIT"};
    for (int i = 0; i < 4; ++i) {
      const float at[2] = {0, 4.5f - 3.f * static_cast<float>(i)}, scale[2] = {1, 1};
      if (i == 1)
        iPrintColorSet(0.65f, 0.2f, 0.6f, 1);
      else
        iPrintColorSet(1, 0.2f, 0.2f, 1);
      iPrintCentered(items[i], at, scale, 0.1f, font, 0);
    }
    iPrintColorSet(1, 1, 1, 1);
  };
}

// A dialog over play: the level faintly behind a dark, mostly opaque panel.
std::function<void()> DialogScene() {
  const std::function<void()> level = LevelScene();
  const int shade = Texture(Picture(64, 64, [](int, int) { return 0xC0000010u; }));
  Sprite(shade, 0, 0, 20, 15, 0);
  const int font = iFontCreate("data\\_font\\Bountiful.wid", 1);
  return [level, font] {
    level();
    const float at[2] = {0, 1}, scale[2] = {1.2f, 1.2f};
    iPrintColorSet(1, 0.2f, 0.2f, 1);
    iPrintCentered("QUIT THE GAME?", at, scale, 0.1f, font, 0);
    iPrintColorSet(1, 1, 1, 1);
  };
}

// Coloured squares in the four corners of the canvas, 40 x 40 each.
void CornerMarks() {
  const uint32_t colours[4] = {kRed, kGreen, kBlue, kWhite};
  const float xs[4] = {-15.2f, 15.2f, -15.2f, 15.2f}, ys[4] = {11.2f, 11.2f, -11.2f, -11.2f};
  for (int i = 0; i < 4; ++i)
    Sprite(Texture(Picture(16, 16, [&](int, int) { return colours[i]; })), xs[i], ys[i], 1, 1, 1);
}

struct Scene {
  const char* name;
  std::function<std::function<void()>()> make;
};

const Scene kScenes[] = {
    {"level", LevelScene},
    {"menu", MenuScene},
    {"dialog", DialogScene},
};

// Runs `body` in a child process and returns its exit status (0: done).
// Windows and the OpenGL driver live and die with the child, so that the
// test process never loads a driver and what one test loads cannot leak
// into the next; the child ends with _exit, past the leak check of the
// libraries it loaded.
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int rc = body();
    i3ImpactClose();
    std::fflush(nullptr);
    _exit(rc);
  }
  // A child that hangs (a window the X server never shows) is ended after
  // two minutes, and the test fails instead of waiting for ever.
  int status = 0;
  for (int tenths = 0; waitpid(pid, &status, WNOHANG) == 0; ++tenths) {
    if (tenths == 1200) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the child process hung for two minutes and was ended";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Draws every scene for 30 frames, each in a newly opened engine, and
// saves the last canvas of each to FramePath(tag + scene name).
int DrawScenes(const std::string& tag, bool headless) {
  for (const Scene& scene : kScenes) {
    if (!Open(headless, false)) return 2;
    const std::function<void()> run = scene.make();
    Frames(30, run);
    if (engSaveFrame(FramePath(tag + scene.name).c_str()) != 1) return 3;
    i3ImpactClose();
  }
  return 0;
}

eng::Image TakeFrame(const std::string& name) {
  eng::Image frame;
  EXPECT_TRUE(eng::LoadImageFile(FramePath(name), &frame)) << name;
  std::remove(FramePath(name).c_str());
  return frame;
}

// Pixels whose largest channel difference exceeds `tolerance`, and the worst.
struct Difference {
  size_t over = 0;
  int worst = 0;
};
Difference Compare(const eng::Image& a, const eng::Image& b, int tolerance) {
  Difference d;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8)
      worst = std::max(worst, std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                       static_cast<int>((b.pixels[i] >> shift) & 0xFF)));
    d.worst = std::max(d.worst, worst);
    if (worst > tolerance) ++d.over;
  }
  return d;
}

// Libraries of an OpenGL driver mapped into this process.
std::vector<std::string> MappedGlDrivers() {
  std::ifstream maps("/proc/self/maps");
  std::vector<std::string> found;
  std::string line;
  while (std::getline(maps, line))
    for (const char* name : {"_dri.so", "libgallium", "libLLVM"})
      if (line.find(name) != std::string::npos && std::find(found.begin(), found.end(), line) == found.end())
        found.push_back(line.substr(line.find('/')));
  return found;
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(BindEngine(kTestEngineLibrary)); }
  void SetUp() override {
    ASSERT_TRUE(server_.Start(screen_)) << "Xvfb could not start";
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { unsetenv("MORV_RENDERER"); }

  std::string screen_ = "1024x768x24";
  XvfbServer server_;
};

TEST_F(WindowTest, SoftwareAndOpenGlDrawTheSameScenes) {
  unsetenv("MORV_RENDERER");
  ASSERT_EQ(InChild([] { return DrawScenes("software_", true); }), 0);
  setenv("MORV_RENDERER", "opengl", 1);
  ASSERT_EQ(InChild([] { return DrawScenes("opengl_", false); }), 0);
  for (const Scene& scene : kScenes) {
    const eng::Image software = TakeFrame(std::string("software_") + scene.name);
    const eng::Image opengl = TakeFrame(std::string("opengl_") + scene.name);
    ASSERT_EQ(software.pixels.size(), 800u * 600u) << scene.name;
    ASSERT_EQ(opengl.pixels.size(), software.pixels.size()) << scene.name;
    // OpenGL filters scaled pictures and blends with its own rounding: a
    // few levels everywhere, more only along the edges of scaled glyphs
    // and particles.
    const Difference gl = Compare(software, opengl, 24);
    EXPECT_LT(gl.over, software.pixels.size() / 100)
        << scene.name << ": " << gl.over << " pixels differ by more than 24, worst " << gl.worst;
    const Difference gl_loose = Compare(software, opengl, 96);
    EXPECT_LT(gl_loose.over, software.pixels.size() / 1000) << scene.name << ": worst " << gl_loose.worst;
  }
}

TEST_F(WindowTest, OpenGlProbeLeavesNoDriverInTheProcess) {
  // Mesa's llvmpipe is what this X server has: the probe (a process of its
  // own) says software, and the driver never enters the engine's process.
  // Exit status: the number of driver libraries mapped (at most 100).
  auto drivers_after_open = [] {
    if (!Open(false, false)) return 101;
    Frames(2);
    return static_cast<int>(std::min<size_t>(100, MappedGlDrivers().size()));
  };
  setenv("MORV_RENDERER", "auto", 1);
  EXPECT_EQ(InChild(drivers_after_open), 0);
  // Forced OpenGL does load it: the check can see a driver.
  setenv("MORV_RENDERER", "opengl", 1);
  const int forced = InChild(drivers_after_open);
  EXPECT_GT(forced, 0);
  EXPECT_LE(forced, 100);
}

// Finds the centre of the pixels of exactly `rgb` on the screen; false when
// there are none.
bool Centre(const eng::Image& screen, uint32_t rgb, double* x, double* y) {
  double sx = 0, sy = 0;
  size_t n = 0;
  for (int py = 0; py < screen.height; ++py)
    for (int px = 0; px < screen.width; ++px)
      if ((screen.At(px, py) & 0xFFFFFF) == (rgb & 0xFFFFFF)) sx += px, sy += py, ++n;
  if (n == 0) return false;
  *x = sx / static_cast<double>(n);
  *y = sy / static_cast<double>(n);
  return true;
}

// The four corner marks on the screen: all there, as a 760 x 560 rectangle
// at the canvas's scale; returns the scale.
double CheckCorners(const eng::Image& screen, const std::string& what) {
  double x[4] = {}, y[4] = {};
  const uint32_t colours[4] = {kRed, kGreen, kBlue, kWhite};
  for (int i = 0; i < 4; ++i)
    if (!Centre(screen, colours[i], &x[i], &y[i])) {
      ADD_FAILURE() << what << ": corner mark " << i << " not on the screen";
      return 0;
    }
  const double scale = (x[1] - x[0]) / 760.0;
  EXPECT_NEAR(y[2] - y[0], 560.0 * scale, 2.0) << what;
  EXPECT_NEAR(x[3] - x[2], 760.0 * scale, 2.0) << what;
  EXPECT_NEAR(y[3] - y[1], 560.0 * scale, 2.0) << what;
  return scale;
}

// Opens the engine full screen with the corner marks (and the menu when
// asked), draws 30 frames and saves a picture of the whole screen.
int FullScreenShot(const XvfbServer& server, const std::string& path, bool menu) {
  if (!Open(false, true)) return 2;
  CornerMarks();
  const std::function<void()> run = menu ? MenuScene() : [] {};
  Frames(30, run);
  return server.Screenshot(path) ? 0 : 3;
}

TEST_F(WindowTest, FullScreenWithoutWindowManagerFillsTheScreen) {
  for (const char* renderer : {"software", "opengl"}) {
    setenv("MORV_RENDERER", renderer, 1);
    const std::string path = FramePath(std::string("nowm_") + renderer);
    ASSERT_EQ(InChild([&] { return FullScreenShot(server_, path, false); }), 0) << renderer;
    eng::Image screen;
    ASSERT_TRUE(eng::LoadImageFile(path, &screen));
    std::remove(path.c_str());
    // 1024 x 768 is the canvas at 1.28: it fills the screen, corner to corner.
    EXPECT_NEAR(CheckCorners(screen, renderer), 1.28, 0.01) << renderer;
    double x = 0, y = 0;
    ASSERT_TRUE(Centre(screen, kRed, &x, &y));
    EXPECT_NEAR(x, 25.6, 2) << renderer << ": the top left mark at the screen's corner";
    EXPECT_NEAR(y, 25.6, 2) << renderer;
  }
}

// The window's class is the desktop entry's StartupWMClass, so that docks
// group the window with the game's icon.
TEST_F(WindowTest, WindowClassIsTheDesktopId) {
  const std::string path = FramePath("class");
  ASSERT_EQ(InChild([&] {
              if (!Open(false, false)) return 2;
              Frames(5);
              const std::string command = "xprop -name 'Morv World' WM_CLASS > " + path;
              return std::system(command.c_str()) == 0 ? 0 : 3;
            }),
            0);
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::remove(path.c_str());
  EXPECT_EQ(line, std::string("WM_CLASS(STRING) = \"") + MORV_APP_ID + "\", \"" + MORV_APP_ID + "\"");
}

// Without a window system SDL would draw into nothing and the game would run
// unseen: the engine refuses such a driver and says why, unless
// SDL_VIDEODRIVER asks for it.
TEST_F(WindowTest, NoWindowSystemNoDisplay) {
  struct Case {
    const char* what;
    const char* video_driver;  // SDL_VIDEODRIVER, nullptr: unset
    int opened;
    const char* said;  // on standard error
  };
  const Case cases[] = {
      {"no DISPLAY", nullptr, 0, "cannot open a display: no window system (DISPLAY is not set"},
      {"offscreen asked for", "offscreen", 1, ""},
      {"dummy asked for", "dummy", 1, ""},
  };
  for (const Case& c : cases) {
    const std::string path = FramePath("nodisplay");
    const int status = InChild([&] {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      if (c.video_driver != nullptr)
        setenv("SDL_VIDEODRIVER", c.video_driver, 1);
      else
        unsetenv("SDL_VIDEODRIVER");
      std::FILE* err = std::freopen(path.c_str(), "w", stderr);
      if (err == nullptr) return 100;
      const int opened = Open(false, false) ? 1 : 0;
      std::fflush(stderr);
      return opened;
    });
    std::ifstream in(path);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_EQ(status, c.opened) << c.what << ": " << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
  }
}

class WideScreenTest : public WindowTest {
 protected:
  WideScreenTest() { screen_ = "1280x720x24"; }
};

TEST_F(WideScreenTest, FullScreenIsLetterboxedAlikeInBothRenderers) {
  ASSERT_TRUE(server_.StartWindowManager());
  eng::Image shots[2];
  const char* renderers[2] = {"software", "opengl"};
  for (int r = 0; r < 2; ++r) {
    setenv("MORV_RENDERER", renderers[r], 1);
    const std::string path = FramePath(std::string("wide_") + renderers[r]);
    ASSERT_EQ(InChild([&] { return FullScreenShot(server_, path, true); }), 0) << renderers[r];
    ASSERT_TRUE(eng::LoadImageFile(path, &shots[r]));
    std::remove(path.c_str());
    ASSERT_EQ(shots[r].width, 1280);
    // 960 x 720 in the middle, black bars of 160 left and right.
    EXPECT_NEAR(CheckCorners(shots[r], renderers[r]), 1.2, 0.01) << renderers[r];
    for (int y = 0; y < 720; y += 40) {
      EXPECT_EQ(shots[r].At(80, y) & 0xFFFFFF, 0u) << renderers[r] << " left bar at y " << y;
      EXPECT_EQ(shots[r].At(1200, y) & 0xFFFFFF, 0u) << renderers[r] << " right bar at y " << y;
    }
  }
  // Scaled by 1.2, nearest pixel against linear filtering: compared in
  // blocks of 8 x 8.
  int worst = 0;
  for (int by = 0; by < 720; by += 8)
    for (int bx = 160; bx < 1120; bx += 8)
      for (int shift = 0; shift <= 16; shift += 8) {
        int sum[2] = {0, 0};
        for (int r = 0; r < 2; ++r)
          for (int y = by; y < by + 8; ++y)
            for (int x = bx; x < bx + 8; ++x) sum[r] += static_cast<int>((shots[r].At(x, y) >> shift) & 0xFF);
        worst = std::max(worst, std::abs(sum[0] - sum[1]) / 64);
      }
  EXPECT_LE(worst, 24) << "largest difference of an 8 x 8 block's mean";
}

}  // namespace
