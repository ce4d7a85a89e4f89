// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "gameplay/crc32.h"

namespace {

// These are checked first by the reader.
constexpr char kMagic[4] = {'M', 'W', 'R', 'P'};
// This is the fixed header: eleven fields from offset 0 through the 4-byte run-byte count at 40.
constexpr size_t kHeaderSize = 44;
// A restart is three 32-bit fields: frame, Kept, seed.
constexpr size_t kRestartSize = 12;
// A level mark is frame, level and an 8-byte hash.
constexpr size_t kMarkSize = 16;
constexpr uint32_t kEndedFlag = 1;
constexpr int kShortRuns = 15;  // length codes 0..14 are runs of 1..15 frames

// All Put and Get helpers are little-endian, with the low byte first.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
// The low 32-bit word comes first.
uint64_t Get64(const uint8_t* p) { return Get32(p) | static_cast<uint64_t>(Get32(p + 4)) << 32; }

// The keys go in bits 0..3 and the length code in bits 4..7. EncodeRuns never passes a length of
// 0. For example, keys 5 lasting 3 frames give 0x25. Length 200 gives 0xF5, then 184 as LEB128:
// 0xB8 0x01.
void PutRun(std::vector<uint8_t>& out, uint8_t keys, uint32_t length) {
  if (length <= kShortRuns) {
    out.push_back(static_cast<uint8_t>(keys | (length - 1) << 4));
    return;
  }
  out.push_back(static_cast<uint8_t>(keys | 0xF0));
  uint32_t rest = length - 16;
  do {
    const auto low = static_cast<uint8_t>(rest & 0x7F);
    rest >>= 7;
    out.push_back(rest != 0 ? static_cast<uint8_t>(low | 0x80) : low);
  } while (rest != 0);
}

// Only the low 4 bits of each input are kept. A run ends where those bits change, so {1,1,1,0}
// becomes two runs of 3 and 1.
std::vector<uint8_t> EncodeRuns(const std::vector<uint8_t>& inputs) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < inputs.size()) {
    const uint8_t keys = static_cast<uint8_t>(inputs[i] & 0x0F);
    size_t j = i + 1;
    while (j < inputs.size() && (inputs[j] & 0x0F) == keys) ++j;
    PutRun(out, keys, static_cast<uint32_t>(j - i));
    i = j;
  }
  return out;
}

// The frames of the key runs, exactly `frames` of them; false with the reason.
bool DecodeRuns(const uint8_t* p, size_t size, uint32_t frames, std::vector<uint8_t>& inputs,
                std::string& why) {
  // `inputs.size()` never exceeds `frames`, because every run is checked against the frames left
  // before it is inserted, so `frames - inputs.size()` cannot wrap.
  inputs.clear();
  inputs.reserve(frames);
  size_t at = 0;
  while (at < size) {
    const uint8_t byte = p[at++];
    const auto keys = static_cast<uint8_t>(byte & 0x0F);
    uint64_t length = static_cast<uint64_t>(byte >> 4) + 1;
    // Code 15 marks an escaped length: 16 plus a LEB128 value.
    if (length == 16) {
      uint64_t rest = 0;
      int shift = 0;
      while (true) {
        if (at >= size) {
          why = "its key runs end inside a run length";
          return false;
        }
        // Shifts 0, 7, 14 and 21 allow four bytes. A fifth byte would need shift 28, so `rest`
        // stays below 2^28.
        if (shift > 21) {
          why = "its key runs hold a run length of more than 4 bytes";
          return false;
        }
        const uint8_t b = p[at++];
        rest |= static_cast<uint64_t>(b & 0x7F) << shift;
        shift += 7;
        if ((b & 0x80) == 0) break;
      }
      length = 16 + rest;
    }
    // This also bounds memory: nothing past `frames` is ever inserted.
    if (length > frames - inputs.size()) {
      why = "its key runs last longer than its " + std::to_string(frames) + " frames";
      return false;
    }
    inputs.insert(inputs.end(), length, keys);
  }
  // Runs that stop short are refused as well. Zero run bytes are accepted only when `frames` is 0.
  if (inputs.size() != frames) {
    why =
        "its key runs last " + std::to_string(inputs.size()) + " frames instead of " + std::to_string(frames);
    return false;
  }
  return true;
}

}  // namespace

// The runs are encoded first because their byte count goes in the header. Signed outcome fields
// are written as their 32-bit two's-complement bits. Outcome.Frames is not stored: the decoder
// takes it from F. The CRC covers every byte before it and is appended last.
std::vector<uint8_t> EncodeReplay(const TReplay& replay) {
  const std::vector<uint8_t> runs = EncodeRuns(replay.Inputs);
  std::vector<uint8_t> b;
  b.reserve(kHeaderSize + kRestartSize * replay.Restarts.size() + kMarkSize * replay.LevelMarks.size() +
            runs.size() + 4);
  for (const char c : kMagic) b.push_back(static_cast<uint8_t>(c));
  Put16(b, kReplayFormat);
  Put16(b, replay.RulesVersion);
  Put32(b, replay.Ended ? kEndedFlag : 0);
  Put32(b, replay.Seed);
  Put32(b, static_cast<uint32_t>(replay.Inputs.size()));
  Put32(b, static_cast<uint32_t>(replay.Outcome.Score));
  Put32(b, static_cast<uint32_t>(replay.Outcome.Level));
  Put32(b, static_cast<uint32_t>(replay.Outcome.Lives));
  Put32(b, static_cast<uint32_t>(replay.Restarts.size()));
  Put32(b, static_cast<uint32_t>(replay.LevelMarks.size()));
  Put32(b, static_cast<uint32_t>(runs.size()));
  for (const TReplayRestart& r : replay.Restarts) {
    Put32(b, r.Frame);
    Put32(b, r.Kept);
    Put32(b, r.Seed);
  }
  for (const TReplayLevelMark& m : replay.LevelMarks) {
    Put32(b, m.Frame);
    Put32(b, static_cast<uint32_t>(m.Level));
    Put64(b, m.Hash);
  }
  b.insert(b.end(), runs.begin(), runs.end());
  Put32(b, Crc32(b.data(), b.size()));
  return b;
}

// `replay` is reset first. On failure it may hold the fields read before the failing check.
bool DecodeReplay(const uint8_t* p, size_t size, TReplay& replay, std::string& why) {
  replay = TReplay{};
  if (size > kMaxReplayBytes) {
    why = "it is larger than " + std::to_string(kMaxReplayBytes) + " bytes";
    return false;
  }
  // At least 48 bytes guarantee the magic, the format field and the trailing CRC can all be read.
  if (size < kHeaderSize + 4 || std::memcmp(p, kMagic, 4) != 0) {
    why = "it is not a replay of this game";
    return false;
  }
  const uint16_t format = Get16(p + 4);
  if (format != kReplayFormat) {
    why = "it is a replay of format " + std::to_string(format) + ", this program reads format " +
          std::to_string(kReplayFormat);
    return false;
  }
  // The checksum is checked before any field past the format is used.
  if (Get32(p + size - 4) != Crc32(p, size - 4)) {
    why = "it is damaged (its check sum differs)";
    return false;
  }
  replay.RulesVersion = Get16(p + 6);
  const uint32_t flags = Get32(p + 8);
  // A set flag bit other than bit 0 refuses the file.
  if ((flags & ~kEndedFlag) != 0) {
    why = "it has unknown flags";
    return false;
  }
  replay.Ended = (flags & kEndedFlag) != 0;
  replay.Seed = Get32(p + 12);
  const uint32_t frames = Get32(p + 16);
  replay.Outcome.Score = static_cast<int32_t>(Get32(p + 20));
  replay.Outcome.Level = static_cast<int32_t>(Get32(p + 24));
  replay.Outcome.Lives = static_cast<int32_t>(Get32(p + 28));
  // Once DecodeRuns succeeds, Frames equals Inputs.size().
  replay.Outcome.Frames = frames;
  const uint32_t restarts = Get32(p + 32);
  const uint32_t marks = Get32(p + 36);
  const uint32_t run_bytes = Get32(p + 40);
  if (frames > kMaxReplayFrames) {
    why = "it lasts " + std::to_string(frames) + " frames, more than " + std::to_string(kMaxReplayFrames);
    return false;
  }
  if (restarts > kMaxReplayRestarts || marks > kMaxReplayLevelMarks) {
    why = "it holds more restarts or levels than a game can have";
    return false;
  }
  // Counts are already bounded, and 64-bit arithmetic keeps the sum from wrapping. The file must
  // be exactly this long.
  const uint64_t body = uint64_t{kRestartSize} * restarts + uint64_t{kMarkSize} * marks + run_bytes;
  if (kHeaderSize + body + 4 != size) {
    why = "its size does not match its counts";
    return false;
  }
  const uint8_t* at = p + kHeaderSize;
  uint32_t last = 0;
  // A restart's frame may equal the previous one or F, but never go back. Step relies on that
  // order.
  for (uint32_t i = 0; i < restarts; ++i, at += kRestartSize) {
    const TReplayRestart r{Get32(at), Get32(at + 4), Get32(at + 8)};
    if (r.Frame < last || r.Frame > frames) {
      why = "restart " + std::to_string(i + 1) + " lies at frame " + std::to_string(r.Frame) +
            ", out of order or after the end";
      return false;
    }
    last = r.Frame;
    replay.Restarts.push_back(r);
  }
  last = 0;
  for (uint32_t i = 0; i < marks; ++i, at += kMarkSize) {
    const TReplayLevelMark m{Get32(at), static_cast<int32_t>(Get32(at + 4)), Get64(at + 8)};
    if (m.Frame < last || m.Frame > frames) {
      why = "level mark " + std::to_string(i + 1) + " lies at frame " + std::to_string(m.Frame) +
            ", out of order or after the end";
      return false;
    }
    last = m.Frame;
    replay.LevelMarks.push_back(m);
  }
  // The key runs follow the last level mark.
  return DecodeRuns(at, run_bytes, frames, replay.Inputs, why);
}

// The size is checked with fstat before any allocation, and directories and devices are refused.
// Only st_size bytes are read, and a file that shrank meanwhile reads as ending early. EINTR is
// retried, and the descriptor is closed on every path after open.
bool ReadFileBounded(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why,
                     bool* missing) {
  if (missing != nullptr) *missing = false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // `*missing` is true only when open fails with ENOENT.
    if (missing != nullptr) *missing = errno == ENOENT;
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a file";
    ok = false;
  } else if (static_cast<uint64_t>(st.st_size) > limit) {
    why = "it is larger than " + std::to_string(limit) + " bytes";
    ok = false;
  } else {
    bytes.assign(static_cast<size_t>(st.st_size), 0);
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = n < 0 ? std::strerror(errno) : "it ends early";
        ok = false;
      } else {
        done += static_cast<size_t>(n);
      }
    }
  }
  close(fd);
  return ok;
}
