// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A recording engine for tests: every engine function the game calls is
// bound (through LibInit) to a fake that records what the game asked for, so
// that a test can play the game frame by frame with no window and look at
// the result.
//
// Use:
//   #include "tests/harness/recording_engine.h"
//   harness::RecordingEngine& eng = harness::InstallRecordingEngine();  // fresh state
//   ... create game objects, call their operations ...
//   const harness::SpriteRec& s = eng.Sprite(handle);   // location, scale, texture,
//                                                       // visibility, priority, colour
//   eng.HoldKey(KEY_RIGHT); eng.PressKey(KEY_UP);       // input of the coming frame
//   game->UpdateGame(); eng.NextFrame();                // end of frame: clicks and
//                                                       // texts dropped, clock +13 ms
//   eng.PrintedThisFrame("TIME IS OVER!")               // texts printed since NextFrame
//   eng.Sound(h).playNowCount, eng.Emitter(h).emitCalls, eng.Calls("iSpriteTextureSwap")
//
// Rules of the fake engine:
// - Handles of every kind come from one counter starting at 1; 0 is never used.
// - A sprite shows the texture given last by iSpriteTextureSwap or
//   iSpriteTextureSet (the swap-pair rule); it starts hidden, priority 0,
//   colour (1, 1, 1, 1), location (0, 0), scale (1, 1). iSpriteRender(s, -1)
//   shows it.
// - iKeyDown is true for held keys; iKeyClick only in the frame the key was
//   pressed (PressKey also holds it until ReleaseKey). iMouseButtonClick is
//   true in the frame of ClickMouse.
// - GetTickCount returns the settable millisecond clock; iSystemTimer the
//   settable seconds clock. NextFrame advances the tick by its argument.
// - Songs: SongLoadFromFile gives a handle unless the file was marked
//   missing; SongGetOrder returns the order set with SetSongOrder.
// - Window, audio-mute and life-cycle functions do nothing; engWindowEvent
//   returns the events queued with QueueWindowEvent, then 0.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace harness {

struct SpriteRec {
  std::string mesh;
  int camera = 0;
  float x = 0, y = 0;
  float scaleX = 1, scaleY = 1;
  int texture = 0;         // the texture the sprite shows
  std::vector<int> swaps;  // every texture given by iSpriteTextureSwap, in order
  int textureResets = 0;
  bool visible = false;
  int priority = 0;
  float r = 1, g = 1, b = 1, a = 1;
  int renders = 0;  // iSpriteRender calls
  bool destroyed = false;
};

struct TextureRec {
  std::string file;  // iTextureCreate; empty for a texture from memory
  int32_t id = 0;    // identifier of iTextureCreateFromMemory
  uint32_t size = 0;
  bool destroyed = false;
};

struct PrintRec {
  std::string text;
  float x = 0, y = 0;
  float scaleX = 0, scaleY = 0;
  float spacing = 0;
  int font = 0;
  float r = 1, g = 1, b = 1, a = 1;  // print colour at the time of the call
  bool centered = false;
};

struct SoundRec {
  std::string file;
  int playCount = 0;     // iSoundPlay
  int playNowCount = 0;  // iSoundPlayNow
  bool playing = false;  // what iSoundPlaying answers; set by the test
  bool destroyed = false;
};

struct ParticleRec {
  std::string texture;
  int count = 0;
  float gravity[3] = {0, 0, 0};
  bool shown = false;
  bool destroyed = false;
};

struct EmitterRec {
  int system = 0;
  float x = 0, y = 0, z = 0;
  int emitCalls = 0;  // iParticleEmitterEmit calls
  int emitted = 0;    // sum of their counts
  bool destroyed = false;
};

struct SongRec {
  std::string file;
  int plays = 0;
  bool freed = false;
};

class RecordingEngine {
 public:
  // Forgets everything recorded and every input; the clock goes back to 0.
  void Reset();

  // End of a frame: texts and clicks of this frame are dropped and the
  // millisecond clock advances by `ms` (13 ms, about 75 frames a second).
  // `onFrameEnd`, when set, runs first, while the frame's texts and clicks
  // are still readable (a test that checks every frame, whoever plays it).
  void NextFrame(uint32_t ms = 13);
  std::function<void()> onFrameEnd;

  // Input of the coming frame.
  void HoldKey(int code);
  void ReleaseKey(int code);
  void PressKey(int code);  // a click this frame, held until ReleaseKey
  void ReleaseAllKeys();
  void SetMouse(float x, float y);
  void ClickMouse(int button);
  void QueueWindowEvent(int event);

  // Clocks.
  void SetTick(uint32_t ms) { tick = ms; }
  void AdvanceTick(uint32_t ms) { tick += ms; }
  void SetSystemTimer(float seconds) { systemTimer = seconds; }

  // Music.
  void SetSongOrder(int order) { songOrder = order; }
  void MarkSongMissing(const std::string& file) { missingSongs.insert(file); }

  // Look-ups; a handle the engine never made fails the lookup with an
  // exception (std::out_of_range).
  SpriteRec& Sprite(int handle) { return sprites.at(handle); }
  TextureRec& Texture(int handle) { return textures.at(handle); }
  SoundRec& Sound(int handle) { return sounds.at(handle); }
  ParticleRec& Particles(int handle) { return particles.at(handle); }
  EmitterRec& Emitter(int handle) { return emitters.at(handle); }

  // True when `text` was printed since the last NextFrame.
  bool PrintedThisFrame(const std::string& text) const;
  // How often the engine function `name` was called since Reset.
  int Calls(const std::string& name) const;
  // Sprites that are visible now.
  int VisibleSprites() const;

  // What was recorded (open for tests to read).
  std::map<int, SpriteRec> sprites;
  std::map<int, TextureRec> textures;
  std::map<int, SoundRec> sounds;
  std::map<int, ParticleRec> particles;
  std::map<int, EmitterRec> emitters;
  std::map<int, SongRec> songs;
  std::map<int, std::string> fonts;
  std::vector<PrintRec> prints;  // this frame
  // Print sizes made ahead (engFontPrepare): font, scale x, scale y.
  std::set<std::tuple<int, float, float>> preparedTextSizes;
  float printColor[4] = {1, 1, 1, 1};
  float cameraLocation[3] = {0, 0, 0};
  int exitCalls = 0;

  // Input and clocks.
  std::set<int> keysDown;
  std::set<int> keysClicked;
  std::set<int> mouseClicks;
  float mouseX = 0.5f, mouseY = 0.5f;
  std::deque<int> windowEvents;
  uint32_t tick = 0;
  float systemTimer = 0;
  int songOrder = 0;
  std::set<std::string> missingSongs;

  // Internal: the next handle and the call counters.
  int NewHandle() { return nextHandle++; }
  // `name` is a literal: the counters keep a view of it, and a count costs
  // no allocation (the level bot's scratch play makes millions).
  void Count(const char* name) { ++counts[std::string_view(name)]; }

 private:
  int nextHandle = 1;
  std::unordered_map<std::string_view, int> counts;
};

// Binds the recording engine through LibInit (once) and resets it. Returns
// the one recording engine of the process.
RecordingEngine& InstallRecordingEngine();
// The recording engine (without resetting it).
RecordingEngine& Engine();

}  // namespace harness
