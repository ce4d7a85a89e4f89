#include "gameplay/snapshot_records.h"

#include <bit>
#include <cstring>

#include "gameplay/real80_bytes.h"

namespace snapshot {

namespace {

constexpr int kNameChars = 10;

// Writers and readers of one field at a byte offset of a record.
void PutU8(uint8_t* p, size_t at, uint8_t v) { p[at] = v; }
void PutBool(uint8_t* p, size_t at, bool v) { p[at] = v ? 1 : 0; }
void PutU32(uint8_t* p, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void PutI32(uint8_t* p, size_t at, int32_t v) { PutU32(p, at, static_cast<uint32_t>(v)); }
void PutF32(uint8_t* p, size_t at, float v) { PutU32(p, at, std::bit_cast<uint32_t>(v)); }
void PutReal(uint8_t* p, size_t at, Real80 v) {
  const Real80Bytes b = Real80ToBytes(v);
  std::memcpy(p + at, b.data(), b.size());
}

bool GetBool(const uint8_t* p, size_t at) { return p[at] != 0; }
uint32_t GetU32(const uint8_t* p, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[at + static_cast<size_t>(i)];
  return v;
}
int32_t GetI32(const uint8_t* p, size_t at) { return static_cast<int32_t>(GetU32(p, at)); }
float GetF32(const uint8_t* p, size_t at) { return std::bit_cast<float>(GetU32(p, at)); }
Real80 GetReal(const uint8_t* p, size_t at) { return Real80FromBytes(p + at); }

}  // namespace

void Encode(const GameRecord& r, uint8_t* out) {
  std::memset(out, 0, GameRecord::kSize);
  PutI32(out, 0, r.Level);
  PutI32(out, 4, r.Score);
  PutI32(out, 8, r.RecordSlot);
  PutI32(out, 12, r.Lives);
  const size_t n = r.Name.size() > kNameChars ? kNameChars : r.Name.size();
  PutU8(out, 16, static_cast<uint8_t>(n));
  std::memcpy(out + 17, r.Name.data(), n);
  for (size_t i = 0; i < 3; ++i) {
    PutF32(out, 28 + 8 * i, r.Backdrops[i][0]);
    PutF32(out, 32 + 8 * i, r.Backdrops[i][1]);
  }
  PutI32(out, 52, r.UfoCountdown);
  PutI32(out, 56, r.WalkOutCountdown);
  PutBool(out, 60, r.WalkingOut);
  PutBool(out, 61, r.Arriving);
  PutBool(out, 62, r.ScrollingBack);
  PutBool(out, 63, r.GameOver);
  PutBool(out, 64, r.TimeOver);
  PutReal(out, 72, r.TimeOverTimer);
  PutBool(out, 82, r.LevelComplete);
  PutReal(out, 88, r.LevelCompleteTimer);
  PutReal(out, 104, r.TimeLeft);
  PutReal(out, 120, r.LevelTime);
  PutReal(out, 136, r.SnowTime);
}

void Decode(const uint8_t* in, GameRecord& r) {
  r.Level = GetI32(in, 0);
  r.Score = GetI32(in, 4);
  r.RecordSlot = GetI32(in, 8);
  r.Lives = GetI32(in, 12);
  const size_t n = in[16] > kNameChars ? kNameChars : in[16];
  r.Name.assign(reinterpret_cast<const char*>(in + 17), n);
  for (size_t i = 0; i < 3; ++i) {
    r.Backdrops[i][0] = GetF32(in, 28 + 8 * i);
    r.Backdrops[i][1] = GetF32(in, 32 + 8 * i);
  }
  r.UfoCountdown = GetI32(in, 52);
  r.WalkOutCountdown = GetI32(in, 56);
  r.WalkingOut = GetBool(in, 60);
  r.Arriving = GetBool(in, 61);
  r.ScrollingBack = GetBool(in, 62);
  r.GameOver = GetBool(in, 63);
  r.TimeOver = GetBool(in, 64);
  r.TimeOverTimer = GetReal(in, 72);
  r.LevelComplete = GetBool(in, 82);
  r.LevelCompleteTimer = GetReal(in, 88);
  r.TimeLeft = GetReal(in, 104);
  r.LevelTime = GetReal(in, 120);
  r.SnowTime = GetReal(in, 136);
}

void Encode(const HeroRecord& r, uint8_t* out) {
  std::memset(out, 0, HeroRecord::kSize);
  PutReal(out, 0, r.X);
  PutReal(out, 10, r.Y);
  PutReal(out, 24, r.HalfHeight);
  PutReal(out, 34, r.HalfWidth);
  PutI32(out, 44, r.JumpStep);
  PutI32(out, 48, r.ScrollPos);
  PutI32(out, 52, r.ScrollMax);
  PutBool(out, 56, r.Delivering);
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
  r.Delivering = GetBool(in, 56);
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
  PutBool(out, 48, r.Moving);
  PutBool(out, 49, r.MovingRight);
  PutI32(out, 52, r.Range);
  PutI32(out, 56, r.Offset);
}

void Decode(const uint8_t* in, PlatformRecord& r) {
  r.X = GetReal(in, 0);
  r.Y = GetReal(in, 10);
  r.HalfHeight = GetReal(in, 24);
  r.HalfWidth = GetReal(in, 34);
  r.Blocks = GetI32(in, 44);
  r.Moving = GetBool(in, 48);
  r.MovingRight = GetBool(in, 49);
  r.Range = GetI32(in, 52);
  r.Offset = GetI32(in, 56);
}

void Encode(const MorvRecord& r, uint8_t* out) {
  std::memset(out, 0, MorvRecord::kSize);
  PutU8(out, 0, r.Kind);
  PutReal(out, 8, r.X);
  PutReal(out, 18, r.Y);
  PutBool(out, 28, r.Removed);
  PutBool(out, 29, r.Following);
}

void Decode(const uint8_t* in, MorvRecord& r) {
  r.Kind = in[0];
  r.X = GetReal(in, 8);
  r.Y = GetReal(in, 18);
  r.Removed = GetBool(in, 28);
  r.Following = GetBool(in, 29);
}

void Encode(const EnemyRecord& r, uint8_t* out) {
  std::memset(out, 0, EnemyRecord::kSize);
  PutU8(out, 0, r.Kind);
  PutReal(out, 8, r.X);
  PutReal(out, 18, r.Y);
  PutBool(out, 28, r.Dead);
  PutI32(out, 32, r.Platform);
}

void Decode(const uint8_t* in, EnemyRecord& r) {
  r.Kind = in[0];
  r.X = GetReal(in, 8);
  r.Y = GetReal(in, 18);
  r.Dead = GetBool(in, 28);
  r.Platform = GetI32(in, 32);
}

}  // namespace snapshot
