// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine as one object, made by i3ImpactOpen and destroyed by
// i3ImpactClose: the display, input, pictures, sprites, texts and particles,
// and the frame they make together.
#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display.h"
#include "font.h"
#include "frame_clock.h"
#include "frame_report.h"
#include "handle_table.h"
#include "input.h"
#include "particles.h"
#include "sprites.h"
#include "text_queue.h"
#include "texture_store.h"
#include "view.h"

namespace eng {

class Engine {
 public:
  explicit Engine(bool headless) : headless_(headless) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  bool headless() const { return headless_; }
  // Opens the window (or the off-screen canvas) with the renderer that
  // MORV_RENDERER names, or the one the OpenGL probe program at gl_probe
  // suggests. False when that fails.
  bool OpenDisplay(bool fullscreen, const std::string& gl_probe = std::string(), bool minimised = false);
  bool ready() const { return ready_; }

  // The start of a frame: waits for its tick, reads input and window events.
  void BeginFrame();
  // Draws the frame and shows it; texts printed in it are dropped and the
  // particles move on by one frame.
  void RenderFrame();
  // Draws one sprite on a black canvas and shows it at once.
  void RenderSpriteNow(int sprite);
  // Reads pending window and input events (also while minimised).
  void PumpEvents();
  // While minimised: waits a little for an event, then reads events.
  void IdleWhileMinimized();

  bool SaveFrame(const std::string& png_path);

  // The quad of a mesh file (read once per name).
  std::pair<float, float> MeshQuad(const char* game_path);
  // A texture shared by the particle systems that name the same file.
  int ParticleTexture(const char* game_path);

  Display display;
  Input input;
  View view;
  TextureStore textures;
  SpriteStore sprites;
  HandleTable<Font> fonts;
  TextQueue texts;
  TextColor print_color;
  ParticleWorld particles;
  FrameReport report;
  int cameras = 0;
  bool esc_enabled = true;
  bool initializing = true;

 private:
  void HandleEvent(const SDL_Event& e);

  const bool headless_;
  bool ready_ = false;
  FramePacer pacer_;
  std::map<std::string, std::pair<float, float>> meshes_;
  std::map<std::string, int> particle_textures_;
  std::vector<SDL_GameController*> pads_;
};

}  // namespace eng
