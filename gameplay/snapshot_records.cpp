// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/snapshot_records.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <sstream>

#include "gameplay/real80_bytes.h"
#include "gameplay/score_cap.h"

namespace snapshot {

namespace {

// Names are cut to this many bytes: the name fills bytes 17 to 26 of the game record, and byte 27
// stays zero before the backdrops start at 28.
constexpr int kNameChars = 10;

// Writers and readers of one field at a byte offset of a record.
void PutU8(uint8_t* p, size_t at, uint8_t v) { p[at] = v; }
// Any nonzero value is stored as 1, so a written flag byte is always 0 or 1.
void PutFlag(uint8_t* p, size_t at, uint8_t v) { p[at] = v != 0 ? 1 : 0; }
// Little-endian, lowest byte first: 0x01020304 is written as 04 03 02 01.
void PutU32(uint8_t* p, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Goes through the unsigned value, so -1 is written as FF FF FF FF and GetI32 turns it back into
// -1.
void PutI32(uint8_t* p, size_t at, int32_t v) { PutU32(p, at, static_cast<uint32_t>(v)); }
// Stores the float's bit pattern, so the value (NaN included) comes back exactly.
void PutF32(uint8_t* p, size_t at, float v) { PutU32(p, at, std::bit_cast<uint32_t>(v)); }
// The record layouts leave 10 bytes between neighbouring reals (X at 0, Y at 10).
void PutReal(uint8_t* p, size_t at, Real80 v) {
  const Real80Bytes b = Real80ToBytes(v);
  std::memcpy(p + at, b.data(), b.size());
}

// Returns the raw byte without turning it into 0 or 1, so a corrupt value such as 7 reaches Check
// and is rejected there.
uint8_t GetFlag(const uint8_t* p, size_t at) { return p[at]; }
// Builds the value from byte 3 down to byte 0, the reverse of PutU32.
uint32_t GetU32(const uint8_t* p, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[at + static_cast<size_t>(i)];
  return v;
}
int32_t GetI32(const uint8_t* p, size_t at) { return static_cast<int32_t>(GetU32(p, at)); }
float GetF32(const uint8_t* p, size_t at) { return std::bit_cast<float>(GetU32(p, at)); }
Real80 GetReal(const uint8_t* p, size_t at) { return Real80FromBytes(p + at); }

}  // namespace

// Zeroing the whole record first leaves the gaps between fields at zero (for example 65 to 71 and
// 83 to 87). The same game then always gives the same bytes and the same CRC-32.
void Encode(const GameRecord& r, uint8_t* out) {
  std::memset(out, 0, GameRecord::kSize);
  PutI32(out, 0, r.Level);
  PutI32(out, 4, r.Score);
  PutI32(out, 8, r.RecordSlot);
  PutI32(out, 12, r.Lives);
  // A 12-character name is stored with length 10 and its first 10 characters.
  const size_t n = r.Name.size() > kNameChars ? kNameChars : r.Name.size();
  PutU8(out, 16, static_cast<uint8_t>(n));
  std::memcpy(out + 17, r.Name.data(), n);
  // Backdrop i has X at 28+8i and Y at 32+8i. For i = 2 that is 44 and 48, ending at 52 where
  // UfoCountdown starts.
  for (size_t i = 0; i < 3; ++i) {
    PutF32(out, 28 + 8 * i, r.Backdrops[i][0]);
    PutF32(out, 32 + 8 * i, r.Backdrops[i][1]);
  }
  PutI32(out, 52, r.UfoCountdown);
  PutI32(out, 56, r.WalkOutCountdown);
  PutFlag(out, 60, r.WalkingOut);
  PutFlag(out, 61, r.Arriving);
  PutFlag(out, 62, r.ScrollingBack);
  PutFlag(out, 63, r.GameOver);
  PutFlag(out, 64, r.TimeOver);
  PutReal(out, 72, r.TimeOverTimer);
  PutFlag(out, 82, r.LevelComplete);
  PutReal(out, 88, r.LevelCompleteTimer);
  PutReal(out, 104, r.TimeLeft);
  PutReal(out, 120, r.LevelTime);
  PutReal(out, 136, r.SnowTime);
}

// Decode copies fields without judging them. Check(GameRecord) does that afterwards.
void Decode(const uint8_t* in, GameRecord& r) {
  r.Level = GetI32(in, 0);
  r.Score = GetI32(in, 4);
  r.RecordSlot = GetI32(in, 8);
  r.Lives = GetI32(in, 12);
  // The stored length is kept as read so Check can reject it. The copy below still takes at most
  // 10 bytes: a length byte of 200 gives a 10-character name and the complaint "the name's length
  // is 200 (0 to 10)".
  r.NameLength = in[16];
  const size_t n = in[16] > kNameChars ? kNameChars : in[16];
  r.Name.assign(reinterpret_cast<const char*>(in + 17), n);
  for (size_t i = 0; i < 3; ++i) {
    r.Backdrops[i][0] = GetF32(in, 28 + 8 * i);
    r.Backdrops[i][1] = GetF32(in, 32 + 8 * i);
  }
  r.UfoCountdown = GetI32(in, 52);
  r.WalkOutCountdown = GetI32(in, 56);
  r.WalkingOut = GetFlag(in, 60);
  r.Arriving = GetFlag(in, 61);
  r.ScrollingBack = GetFlag(in, 62);
  r.GameOver = GetFlag(in, 63);
  r.TimeOver = GetFlag(in, 64);
  r.TimeOverTimer = GetReal(in, 72);
  r.LevelComplete = GetFlag(in, 82);
  r.LevelCompleteTimer = GetReal(in, 88);
  r.TimeLeft = GetReal(in, 104);
  r.LevelTime = GetReal(in, 120);
  r.SnowTime = GetReal(in, 136);
}

// Same scheme as the game record: zero the record, then write each field at a fixed offset.
// Follower slot i is at 92+4i.
void Encode(const HeroRecord& r, uint8_t* out) {
  std::memset(out, 0, HeroRecord::kSize);
  PutReal(out, 0, r.X);
  PutReal(out, 10, r.Y);
  PutReal(out, 24, r.HalfHeight);
  PutReal(out, 34, r.HalfWidth);
  PutI32(out, 44, r.JumpStep);
  PutI32(out, 48, r.ScrollPos);
  PutI32(out, 52, r.ScrollMax);
  PutFlag(out, 56, r.Delivering);
  PutReal(out, 64, r.SpareReal);
  PutReal(out, 80, r.StandOffset);
  for (size_t i = 0; i < HeroRecord::kFollowerSlots; ++i) PutI32(out, 92 + 4 * i, r.Followers[i]);
  PutI32(out, 496, r.DemutatorKind);
  PutI32(out, 500, r.DemutatorIndex);
}

void Decode(const uint8_t* in, HeroRecord& r) {
  r.X = GetReal(in, 0);
  r.Y = GetReal(in, 10);
  r.HalfHeight = GetReal(in, 24);
  r.HalfWidth = GetReal(in, 34);
  r.JumpStep = GetI32(in, 44);
  r.ScrollPos = GetI32(in, 48);
  r.ScrollMax = GetI32(in, 52);
  r.Delivering = GetFlag(in, 56);
  r.SpareReal = GetReal(in, 64);
  r.StandOffset = GetReal(in, 80);
  for (size_t i = 0; i < HeroRecord::kFollowerSlots; ++i) r.Followers[i] = GetI32(in, 92 + 4 * i);
  r.DemutatorKind = GetI32(in, 496);
  r.DemutatorIndex = GetI32(in, 500);
}

void Encode(const PlatformRecord& r, uint8_t* out) {
  std::memset(out, 0, PlatformRecord::kSize);
  PutReal(out, 0, r.X);
  PutReal(out, 10, r.Y);
  PutReal(out, 24, r.HalfHeight);
  PutReal(out, 34, r.HalfWidth);
  PutI32(out, 44, r.Blocks);
  PutFlag(out, 48, r.Moving);
  PutFlag(out, 49, r.MovingRight);
  PutI32(out, 52, r.Range);
  PutI32(out, 56, r.Offset);
}

void Decode(const uint8_t* in, PlatformRecord& r) {
  r.X = GetReal(in, 0);
  r.Y = GetReal(in, 10);
  r.HalfHeight = GetReal(in, 24);
  r.HalfWidth = GetReal(in, 34);
  r.Blocks = GetI32(in, 44);
  r.Moving = GetFlag(in, 48);
  r.MovingRight = GetFlag(in, 49);
  r.Range = GetI32(in, 52);
  r.Offset = GetI32(in, 56);
}

// Only the kind byte is used before offset 8; bytes 1 to 7 stay zero.
void Encode(const MorvRecord& r, uint8_t* out) {
  std::memset(out, 0, MorvRecord::kSize);
  PutU8(out, 0, r.Kind);
  PutReal(out, 8, r.X);
  PutReal(out, 18, r.Y);
  PutFlag(out, 28, r.Removed);
  PutFlag(out, 29, r.Following);
}

void Decode(const uint8_t* in, MorvRecord& r) {
  r.Kind = in[0];
  r.X = GetReal(in, 8);
  r.Y = GetReal(in, 18);
  r.Removed = GetFlag(in, 28);
  r.Following = GetFlag(in, 29);
}

void Encode(const EnemyRecord& r, uint8_t* out) {
  std::memset(out, 0, EnemyRecord::kSize);
  PutU8(out, 0, r.Kind);
  PutReal(out, 8, r.X);
  PutReal(out, 18, r.Y);
  PutFlag(out, 28, r.Dead);
  // The platform is stored as an index into the platforms file, so Check(EnemyRecord) needs the
  // platform count.
  PutI32(out, 32, r.Platform);
}

void Decode(const uint8_t* in, EnemyRecord& r) {
  r.Kind = in[0];
  r.X = GetReal(in, 8);
  r.Y = GetReal(in, 18);
  r.Dead = GetFlag(in, 28);
  r.Platform = GetI32(in, 32);
}

// ---- Ranges --------------------------------------------------------------

namespace {

// Where a level object can be. The platforms of a level lie within x -16..41
// and y -10.3..9 when it starts; scrolling shifts them up to 24 units left,
// sliding platforms, patrols and pick-ups reach a few units further, the hero
// jumps to about y 17 and falls to the death line at -14. Anything beyond
// this wide margin is not a place of a level.
constexpr Real80 kFieldExtent = 1000;
// A level takes at least the UFO's arrival (200 frames, nearly 3 s): a
// million levels are a month of play without a pause.
constexpr int32_t kMaxLevel = 1'000'000;
constexpr int32_t kMaxLives = 3;
constexpr int32_t kTablePlaces = 10;
constexpr int32_t kUfoFrames = 160;
constexpr int32_t kWalkOutFrames = 40;
// Timers that are off hold -1; a running one counts down to just below 0.
constexpr Real80 kTimerOff = -1;
constexpr Real80 kMessageTime = 2;  // TIME IS OVER!, LEVEL COMPLETE!
constexpr Real80 kSnowTime = 5;
// The first level's clock: 70 s, and LevelTime a tenth more (rounded up).
constexpr Real80 kLongestClock = 71;
constexpr Real80 kMaxHalfSize = 16;
// The hero rises 100 steps; falling from the top of the field to the death
// line takes fewer than 3,000 steps (three a frame with Down held).
constexpr int32_t kTopOfJump = 100;
// Far below the fewer than 3,000 steps a fall can take, so a falling hero always passes.
constexpr int32_t kLowestJumpStep = -10'000;
// ScrollMax must be exactly one of these two values, not anything between them.
constexpr int32_t kShortScroll = 400;
constexpr int32_t kLongScroll = 800;
constexpr int32_t kMaxBlocks = 16;  // the builder lays 3 to 5
constexpr int32_t kMaxRange = 100;  // the builder draws 10 to 39
// DemutatorIndex may be -1 or 0 to 7.
constexpr int32_t kMaxDemutators = 8;
// Creature and enemy kinds must be 1 to 4. DemutatorKind may also be 0.
constexpr int32_t kKinds = 4;

// Uses the stream's default precision of six significant digits, so 1234.5678 appears in a message
// as 1234.57.
std::string Num(Real80 v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Keeps the first complaint about a record.
class Checker {
 public:
  // Later complaints are dropped. The report therefore names the first bad field in the order the
  // Check functions test them.
  void Fail(const std::string& what) {
    if (why_.empty()) why_ = what;
  }
  // Taking int64_t lets the Offset bounds, Range plus or minus 1, be formed without int32
  // overflow. A typical message reads "the lives is 5 (1 to 3)".
  void Int(int64_t v, int64_t lo, int64_t hi, const char* what) {
    if (v < lo || v > hi)
      Fail(std::string(what) + " is " + std::to_string(v) + " (" + std::to_string(lo) + " to " +
           std::to_string(hi) + ")");
  }
  void Flag(uint8_t v, const char* what) { Int(v, 0, 1, what); }
  void Real(Real80 v, Real80 lo, Real80 hi, const char* what) {
    // isfinite comes first because a NaN compares false against both bounds and would otherwise
    // pass.
    if (!std::isfinite(v) || v < lo || v > hi)
      Fail(std::string(what) + " is " + Num(v) + " (" + Num(lo) + " to " + Num(hi) + ")");
  }
  // Builds names such as "the hero's X" from the prefix it is given.
  void Place(Real80 x, Real80 y, const char* what) {
    Real(x, -kFieldExtent, kFieldExtent, (std::string(what) + " X").c_str());
    Real(y, -kFieldExtent, kFieldExtent, (std::string(what) + " Y").c_str());
  }
  // Zero is rejected, so a half size lies above 0 and at most 16.
  void HalfSize(Real80 v, const char* what) {
    if (!std::isfinite(v) || v <= 0 || v > kMaxHalfSize)
      Fail(std::string(what) + " is " + Num(v) + " (above 0, at most " + Num(kMaxHalfSize) + ")");
  }
  const std::string& Result() const { return why_; }

 private:
  std::string why_;
};

}  // namespace

// Returns an empty string when every field is in range; otherwise it returns the first complaint.
std::string Check(const GameRecord& r) {
  Checker c;
  c.Int(r.Level, 1, kMaxLevel, "the level");
  c.Int(r.Score, 0, kScoreCap, "the score");
  // Place 0 means the high-score check has not happened yet; 1 to 10 is a row of the table.
  c.Int(r.RecordSlot, 0, kTablePlaces, "the table place");
  c.Int(r.Lives, 1, kMaxLives, "the lives");
  c.Int(r.NameLength, 0, kNameChars, "the name's length");
  // Only printable ASCII (0x20 to 0x7E) is accepted; a tab, code 9, fails.
  for (const char ch : r.Name)
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7e)
      c.Fail("the name holds the character code " + std::to_string(static_cast<unsigned char>(ch)));
  for (const auto& at : r.Backdrops) c.Place(at[0], at[1], "a backdrop's");
  c.Int(r.UfoCountdown, 0, kUfoFrames, "the UFO countdown");
  c.Int(r.WalkOutCountdown, 0, kWalkOutFrames, "the walk-out countdown");
  c.Flag(r.WalkingOut, "WalkingOut");
  c.Flag(r.Arriving, "Arriving");
  c.Flag(r.ScrollingBack, "ScrollingBack");
  c.Flag(r.GameOver, "GameOver");
  c.Flag(r.TimeOver, "TimeOver");
  c.Real(r.TimeOverTimer, kTimerOff, kMessageTime, "TimeOverTimer");
  c.Flag(r.LevelComplete, "LevelComplete");
  c.Real(r.LevelCompleteTimer, kTimerOff, kMessageTime, "LevelCompleteTimer");
  c.Real(r.TimeLeft, kTimerOff, kLongestClock, "TimeLeft");
  // Unlike the other timers, LevelTime has no -1 "off" value, so its lowest value is 0.
  c.Real(r.LevelTime, 0, kLongestClock, "LevelTime");
  c.Real(r.SnowTime, kTimerOff, kSnowTime, "SnowTime");
  return c.Result();
}

// `morvs` is the number of creature records. Each follower slot is either -1 (empty) or the index
// of one creature, and no creature may appear in two slots.
std::string Check(const HeroRecord& r, size_t morvs) {
  Checker c;
  c.Place(r.X, r.Y, "the hero's");
  c.HalfSize(r.HalfHeight, "the hero's HalfHeight");
  c.HalfSize(r.HalfWidth, "the hero's HalfWidth");
  c.Int(r.JumpStep, kLowestJumpStep, kTopOfJump, "JumpStep");
  if (r.ScrollMax != kShortScroll && r.ScrollMax != kLongScroll)
    c.Fail("ScrollMax is " + std::to_string(r.ScrollMax) + " (400 or 800)");
  // ScrollMax is checked first because ScrollPos's upper bound is ScrollMax, e.g. 0 to 800.
  c.Int(r.ScrollPos, 0, r.ScrollMax, "ScrollPos");
  c.Flag(r.Delivering, "Delivering");
  c.Real(r.SpareReal, -kFieldExtent, kFieldExtent, "SpareReal");
  // Runs up to twice the largest half size, that is 0 to 32.
  c.Real(r.StandOffset, 0, 2 * kMaxHalfSize, "StandOffset");
  // `j` is range-checked before it is used as an index into `taken`. With Followers {3, -1, 3} and
  // 5 creatures, slot 0 marks creature 3 and slot 2 fails with "creature 3 follows twice".
  std::vector<bool> taken(morvs, false);
  for (size_t i = 0; i < r.Followers.size(); ++i) {
    const int32_t j = r.Followers[i];
    if (j == -1) continue;
    if (j < 0 || static_cast<size_t>(j) >= morvs) {
      c.Fail("follower " + std::to_string(i) + " is creature " + std::to_string(j) + " of " +
             std::to_string(morvs));
    } else if (taken[static_cast<size_t>(j)]) {
      c.Fail("creature " + std::to_string(j) + " follows twice");
    } else {
      taken[static_cast<size_t>(j)] = true;
    }
  }
  c.Int(r.DemutatorKind, 0, kKinds, "DemutatorKind");
  c.Int(r.DemutatorIndex, -1, kMaxDemutators - 1, "DemutatorIndex");
  return c.Result();
}

// Offset may run one step past Range on either side: with Range 20, any Offset from -21 to 21
// passes.
std::string Check(const PlatformRecord& r) {
  Checker c;
  c.Place(r.X, r.Y, "the platform's");
  c.HalfSize(r.HalfHeight, "HalfHeight");
  c.HalfSize(r.HalfWidth, "HalfWidth");
  c.Int(r.Blocks, 1, kMaxBlocks, "the number of blocks");
  c.Flag(r.Moving, "Moving");
  c.Flag(r.MovingRight, "MovingRight");
  c.Int(r.Range, 0, kMaxRange, "Range");
  // A sliding platform turns one step past its range.
  c.Int(r.Offset, -static_cast<int64_t>(r.Range) - 1, static_cast<int64_t>(r.Range) + 1, "Offset");
  return c.Result();
}

std::string Check(const MorvRecord& r) {
  Checker c;
  c.Int(r.Kind, 1, kKinds, "the kind");
  c.Place(r.X, r.Y, "the creature's");
  c.Flag(r.Removed, "Removed");
  c.Flag(r.Following, "Following");
  return c.Result();
}

// With zero platforms, every enemy fails this check.
std::string Check(const EnemyRecord& r, size_t platforms) {
  Checker c;
  c.Int(r.Kind, 1, kKinds, "the kind");
  c.Place(r.X, r.Y, "the enemy's");
  c.Flag(r.Dead, "Dead");
  if (r.Platform < 0 || static_cast<size_t>(r.Platform) >= platforms)
    c.Fail("it stands on platform " + std::to_string(r.Platform) + " of " + std::to_string(platforms));
  return c.Result();
}

}  // namespace snapshot
