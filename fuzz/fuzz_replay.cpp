// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The replay reader, as the server's replayer and the watch screen meet
// files from anywhere: any bytes are read without a fault, and a replay that
// is read writes back to bytes that read as the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gameplay/replay_driver.h"
#include "gameplay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TReplay replay;
  std::string why;
  if (!DecodeReplay(data, size, replay, why)) return 0;
  (void)TReplayDriver::Unplayable(replay);
  const std::vector<uint8_t> again = EncodeReplay(replay);
  TReplay reread;
  if (!DecodeReplay(again, reread, why)) std::abort();
  if (!(EncodeReplay(reread) == again)) std::abort();
  return 0;
}
