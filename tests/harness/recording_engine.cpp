// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/harness/recording_engine.h"

#include <type_traits>

#include "platform/engine_api.h"

namespace harness {
namespace {

// The one engine state of the process; every fake below reaches it through E().
RecordingEngine g_engine;

RecordingEngine& E() { return g_engine; }

// Default for every engine function not recorded below: does nothing and
// returns zero.
template <typename F>
struct Noop;
// The pointer's type picks the specialisation. Non-void functions return a value-initialised R,
// such as 0 or a null pointer.
template <typename R, typename... A>
struct Noop<R (*)(A...)> {
  static R fn(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

// Cameras.
int CameraCreate(float, float, float, float) {
  // Counter names equal the engine table's field names, so Calls("iCameraCreate") finds this
  // count.
  E().Count("iCameraCreate");
  return E().NewHandle();
}
void CameraLocationSet(int, const float* xyz) {
  E().Count("iCameraLocationSet");
  for (int i = 0; i < 3; ++i) E().cameraLocation[i] = xyz[i];
}

// Textures.
int TextureCreate(const char* file) {
  E().Count("iTextureCreate");
  const int h = E().NewHandle();
  // Each handle is new, so operator[] always creates a fresh record here.
  E().textures[h].file = file;
  return h;
}
int TextureCreateFromMemory(const void*, uint32_t size, int32_t id) {
  E().Count("iTextureCreateFromMemory");
  const int h = E().NewHandle();
  // The file stays empty for a texture from memory; the id and size identify it instead.
  E().textures[h].id = id;
  E().textures[h].size = size;
  return h;
}
void TextureDestroy(int texture) {
  E().Count("iTextureDestroy");
  auto it = E().textures.find(texture);
  // A destroyed texture stays in the map, only marked, so tests can still look it up afterwards.
  if (it != E().textures.end()) it->second.destroyed = true;
}

// Sprites. Calls on handle 0 or an unknown handle are counted and ignored.
SpriteRec* FindSprite(int sprite) {
  auto it = E().sprites.find(sprite);
  return it == E().sprites.end() ? nullptr : &it->second;
}
int SpriteCreate(const char* mesh, int camera) {
  E().Count("iSpriteCreate");
  const int h = E().NewHandle();
  E().sprites[h].mesh = mesh;
  E().sprites[h].camera = camera;
  return h;
}
void SpriteTextureSwap(int sprite, int texture) {
  E().Count("iSpriteTextureSwap");
  if (SpriteRec* s = FindSprite(sprite)) {
    s->texture = texture;
    // Only Swap appends to swaps; SpriteTextureSet changes the texture without leaving a trace
    // there.
    s->swaps.push_back(texture);
  }
}
void SpriteTextureSet(int sprite, int texture) {
  E().Count("iSpriteTextureSet");
  if (SpriteRec* s = FindSprite(sprite)) s->texture = texture;
}
void SpriteTextureReset(int sprite) {
  E().Count("iSpriteTextureReset");
  // A reset is only counted; the sprite keeps its texture.
  if (SpriteRec* s = FindSprite(sprite)) ++s->textureResets;
}
void SpriteScaleSet(int sprite, const float* xy) {
  E().Count("iSpriteScaleSet");
  if (SpriteRec* s = FindSprite(sprite)) {
    s->scaleX = xy[0];
    s->scaleY = xy[1];
  }
}
void SpriteLocationSet(int sprite, const float* xy) {
  E().Count("iSpriteLocationSet");
  if (SpriteRec* s = FindSprite(sprite)) {
    s->x = xy[0];
    s->y = xy[1];
  }
}
void SpriteLocation(int sprite, float* xy) {
  E().Count("iSpriteLocation");
  const SpriteRec* s = FindSprite(sprite);
  // An unknown sprite reads as location (0, 0).
  xy[0] = s ? s->x : 0;
  xy[1] = s ? s->y : 0;
}
void SpritePrioritySet(int sprite, int priority) {
  E().Count("iSpritePrioritySet");
  if (SpriteRec* s = FindSprite(sprite)) s->priority = priority;
}
void SpriteShow(int sprite) {
  E().Count("iSpriteShow");
  if (SpriteRec* s = FindSprite(sprite)) s->visible = true;
}
void SpriteHide(int sprite) {
  E().Count("iSpriteHide");
  if (SpriteRec* s = FindSprite(sprite)) s->visible = false;
}
void SpriteColorSet(int sprite, float r, float g, float b, float a) {
  E().Count("iSpriteColorSet");
  if (SpriteRec* s = FindSprite(sprite)) {
    s->r = r;
    s->g = g;
    s->b = b;
    s->a = a;
  }
}
void SpriteRender(int sprite, int mode) {
  E().Count("iSpriteRender");
  if (SpriteRec* s = FindSprite(sprite)) {
    ++s->renders;
    // Mode -1 also shows the sprite; any other mode only counts the render.
    if (mode == -1) s->visible = true;
  }
}
void SpriteDestroy(int sprite) {
  E().Count("iSpriteDestroy");
  if (SpriteRec* s = FindSprite(sprite)) {
    // The record stays and is hidden, so VisibleSprites never counts a destroyed sprite.
    s->destroyed = true;
    s->visible = false;
  }
}

// Text.
int FontCreate(const char* file, int) {
  E().Count("iFontCreate");
  const int h = E().NewHandle();
  E().fonts[h] = file;
  return h;
}
void FontPrepare(int font, const float* scale) {
  E().Count("engFontPrepare");
  // A set, so preparing the same font and scale twice leaves one entry. The count still rises on
  // each call.
  E().preparedTextSizes.insert({font, scale[0], scale[1]});
}
void PrintColorSet(float r, float g, float b, float a) {
  E().Count("iPrintColorSet");
  E().printColor[0] = r;
  E().printColor[1] = g;
  E().printColor[2] = b;
  E().printColor[3] = a;
}
// Records the print colour in effect at the call, so a later PrintColorSet does not alter earlier
// records.
void Record(const char* text, const float* xy, const float* scale, float spacing, int font, bool centered) {
  PrintRec p;
  p.text = text;
  p.x = xy[0];
  p.y = xy[1];
  p.scaleX = scale[0];
  p.scaleY = scale[1];
  p.spacing = spacing;
  p.font = font;
  p.r = E().printColor[0];
  p.g = E().printColor[1];
  p.b = E().printColor[2];
  p.a = E().printColor[3];
  p.centered = centered;
  E().prints.push_back(p);
}
void Print(const char* text, const float* xy, const float* scale, float spacing, int font) {
  E().Count("iPrint");
  Record(text, xy, scale, spacing, font, false);
}
void PrintCentered(const char* text, const float* xy, const float* scale, float spacing, int font, int) {
  E().Count("iPrintCentered");
  Record(text, xy, scale, spacing, font, true);
}
void PrintsHide() {
  E().Count("iPrintsHide");
  // Hiding the prints clears this frame's texts, so PrintedThisFrame answers false until something
  // is printed again.
  E().prints.clear();
}

// Input.
int KeyClick(int code) { return E().keysClicked.count(code) ? 1 : 0; }
int KeyDown(int code) { return E().keysDown.count(code) ? 1 : 0; }
float MouseX() { return E().mouseX; }
float MouseY() { return E().mouseY; }
int MouseButtonClick(int button) { return E().mouseClicks.count(button) ? 1 : 0; }
void MouseReset(const float* xy) {
  E().Count("iMouseReset");
  E().mouseX = xy[0];
  E().mouseY = xy[1];
}

// Sounds.
int SoundCreate(const char* file, int) {
  E().Count("iSoundCreate");
  const int h = E().NewHandle();
  E().sounds[h].file = file;
  return h;
}
void SoundPlayNow(int sound, int) {
  E().Count("iSoundPlayNow");
  auto it = E().sounds.find(sound);
  // Only counts the call. The playing flag is left alone, since only a test sets it.
  if (it != E().sounds.end()) ++it->second.playNowCount;
}
void SoundPlay(int sound, int) {
  E().Count("iSoundPlay");
  auto it = E().sounds.find(sound);
  if (it != E().sounds.end()) ++it->second.playCount;
}
int SoundPlaying(int sound) {
  auto it = E().sounds.find(sound);
  return it != E().sounds.end() && it->second.playing ? 1 : 0;
}
void SoundDestroy(int sound) {
  E().Count("iSoundDestroy");
  auto it = E().sounds.find(sound);
  if (it != E().sounds.end()) it->second.destroyed = true;
}

// Particles.
int ParticleCreate(const char* texture, int count) {
  E().Count("iParticleCreate");
  const int h = E().NewHandle();
  E().particles[h].texture = texture;
  E().particles[h].count = count;
  return h;
}
void ParticleGravitySet(int system, const float* xyz) {
  E().Count("iParticleGravitySet");
  auto it = E().particles.find(system);
  // An unknown particle system is counted and then ignored.
  if (it == E().particles.end()) return;
  for (int i = 0; i < 3; ++i) it->second.gravity[i] = xyz[i];
}
void ParticleShow(int system) {
  E().Count("iParticleShow");
  auto it = E().particles.find(system);
  if (it != E().particles.end()) it->second.shown = true;
}
void ParticleDestroy(int system) {
  E().Count("iParticleDestroy");
  auto it = E().particles.find(system);
  if (it != E().particles.end()) it->second.destroyed = true;
}
int EmitterCreate(int system) {
  E().Count("iParticleEmitterCreate");
  const int h = E().NewHandle();
  E().emitters[h].system = system;
  return h;
}
void EmitterLocationSet(int emitter, const float* xyz) {
  E().Count("iParticleEmitterLocationSet");
  auto it = E().emitters.find(emitter);
  if (it == E().emitters.end()) return;
  it->second.x = xyz[0];
  it->second.y = xyz[1];
  it->second.z = xyz[2];
}
void EmitterEmit(int emitter, int count, int) {
  E().Count("iParticleEmitterEmit");
  auto it = E().emitters.find(emitter);
  if (it == E().emitters.end()) return;
  ++it->second.emitCalls;
  // emitted sums the requested counts over all calls; emitCalls counts the calls.
  it->second.emitted += count;
}
void EmitterDestroy(int emitter) {
  E().Count("iParticleEmitterDestroy");
  auto it = E().emitters.find(emitter);
  if (it != E().emitters.end()) it->second.destroyed = true;
}

// Clocks and life cycle.
float SystemTimer() { return E().systemTimer; }
uint32_t TickCount() { return E().tick; }
void Exit() {
  E().Count("iExit");
  ++E().exitCalls;
}
int WindowEvent() {
  // Queued events come out first in, first out, and 0 once the queue is empty.
  if (E().windowEvents.empty()) return 0;
  const int event = E().windowEvents.front();
  E().windowEvents.pop_front();
  return event;
}

// Music.
int SongLoad(const char* file) {
  E().Count("SongLoadFromFile");
  // A song marked missing returns 0 before a handle is drawn, so the handle counter does not move.
  if (E().missingSongs.count(file)) return 0;
  const int h = E().NewHandle();
  E().songs[h].file = file;
  return h;
}
void SongPlayFake(int song) {
  E().Count("SongPlay");
  auto it = E().songs.find(song);
  if (it != E().songs.end()) ++it->second.plays;
}
void SongFreeFake(int song) {
  E().Count("SongFree");
  auto it = E().songs.find(song);
  if (it != E().songs.end()) it->second.freed = true;
}
int SongOrder(int) { return E().songOrder; }

// Every function listed in engine_functions.def first gets a Noop default, so any function not
// overridden below is bound to a do-nothing fake.
EngineTable MakeTable() {
  EngineTable t{};
// decltype(t.name) is the field's function-pointer type, which picks the matching Noop
// specialisation.
#define ENGINE_FN(ret, name, params, args) t.name = &Noop<decltype(t.name)>::fn;
#include "platform/engine_functions.def"
  t.iCameraCreate = CameraCreate;
  t.iCameraLocationSet = CameraLocationSet;
  t.iTextureCreate = TextureCreate;
  t.iTextureCreateFromMemory = TextureCreateFromMemory;
  t.iTextureDestroy = TextureDestroy;
  t.iSpriteCreate = SpriteCreate;
  t.iSpriteTextureSwap = SpriteTextureSwap;
  t.iSpriteTextureSet = SpriteTextureSet;
  t.iSpriteTextureReset = SpriteTextureReset;
  t.iSpriteScaleSet = SpriteScaleSet;
  t.iSpriteLocationSet = SpriteLocationSet;
  t.iSpriteLocation = SpriteLocation;
  t.iSpritePrioritySet = SpritePrioritySet;
  t.iSpriteShow = SpriteShow;
  t.iSpriteHide = SpriteHide;
  t.iSpriteColorSet = SpriteColorSet;
  t.iSpriteRender = SpriteRender;
  t.iSpriteDestroy = SpriteDestroy;
  t.iFontCreate = FontCreate;
  t.iPrintColorSet = PrintColorSet;
  t.engFontPrepare = FontPrepare;
  t.iPrint = Print;
  t.iPrintCentered = PrintCentered;
  t.iPrintsHide = PrintsHide;
  t.iKeyClick = KeyClick;
  t.iKeyDown = KeyDown;
  t.iMouseX = MouseX;
  t.iMouseY = MouseY;
  t.iMouseButtonClick = MouseButtonClick;
  t.iMouseReset = MouseReset;
  t.iSoundCreate = SoundCreate;
  t.iSoundPlayNow = SoundPlayNow;
  t.iSoundPlay = SoundPlay;
  t.iSoundPlaying = SoundPlaying;
  t.iSoundDestroy = SoundDestroy;
  t.iParticleCreate = ParticleCreate;
  t.iParticleGravitySet = ParticleGravitySet;
  t.iParticleShow = ParticleShow;
  t.iParticleDestroy = ParticleDestroy;
  t.iParticleEmitterCreate = EmitterCreate;
  t.iParticleEmitterLocationSet = EmitterLocationSet;
  t.iParticleEmitterEmit = EmitterEmit;
  t.iParticleEmitterDestroy = EmitterDestroy;
  t.iSystemTimer = SystemTimer;
  t.GetTickCount = TickCount;
  t.iExit = Exit;
  t.engWindowEvent = WindowEvent;
  t.SongLoadFromFile = SongLoad;
  t.SongPlay = SongPlayFake;
  t.SongFree = SongFreeFake;
  t.SongGetOrder = SongOrder;
  return t;
}

}  // namespace

// Assigning a new object also clears onFrameEnd, the call counts and the handle counter, so
// handles start again at 1.
void RecordingEngine::Reset() { *this = RecordingEngine(); }

void RecordingEngine::NextFrame(uint32_t ms) {
  // keysDown is kept, so held keys stay down across frames, while clicks last only one frame.
  if (onFrameEnd) onFrameEnd();
  prints.clear();
  keysClicked.clear();
  mouseClicks.clear();
  tick += ms;
}

void RecordingEngine::HoldKey(int code) { keysDown.insert(code); }
// Releasing a key also drops its click, so a press released in the same frame reads as neither
// down nor clicked.
void RecordingEngine::ReleaseKey(int code) {
  keysDown.erase(code);
  keysClicked.erase(code);
}
void RecordingEngine::PressKey(int code) {
  keysDown.insert(code);
  keysClicked.insert(code);
}
void RecordingEngine::ReleaseAllKeys() {
  keysDown.clear();
  keysClicked.clear();
}
void RecordingEngine::SetMouse(float x, float y) {
  mouseX = x;
  mouseY = y;
}
void RecordingEngine::ClickMouse(int button) { mouseClicks.insert(button); }
void RecordingEngine::QueueWindowEvent(int event) { windowEvents.push_back(event); }

bool RecordingEngine::PrintedThisFrame(const std::string& text) const {
  for (const PrintRec& p : prints) {
    if (p.text == text) return true;
  }
  return false;
}

int RecordingEngine::Calls(const std::string& name) const {
  // The lookup goes by string_view, and a name never counted gives 0.
  auto it = counts.find(std::string_view(name));
  return it == counts.end() ? 0 : it->second;
}

int RecordingEngine::VisibleSprites() const {
  int n = 0;
  for (const auto& [handle, s] : sprites) n += s.visible ? 1 : 0;
  return n;
}

RecordingEngine& InstallRecordingEngine() {
  // The table is static and built on the first call only, so the table given to LibInit outlives
  // every call. The state is reset on every install.
  static const EngineTable table = MakeTable();
  LibInit(&table);
  g_engine.Reset();
  return g_engine;
}

// Unlike InstallRecordingEngine, returns the engine without a Reset and without calling LibInit.
RecordingEngine& Engine() { return g_engine; }

}  // namespace harness
