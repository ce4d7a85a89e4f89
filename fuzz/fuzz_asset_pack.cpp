// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// An asset pack: the index and its entries, read as the game reads its
// pictures, each entry then decoded as the engine would.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "gameplay/asset_pack.h"
#include "image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile(fuzz::Folder() + "/data/Fuzz.dat", data, size);
  for (int32_t index : {0, 1, 2, 7, 63, -1, 0x7FFFFFFF}) {
    AssetBlob blob;
    ReadPackBlob(blob, index, "data\\Fuzz.dat");
    if (blob.Size != blob.Data.size()) __builtin_trap();
    eng::Image image;
    eng::DecodeImage(blob.Data.data(), blob.Data.size(), &image);
  }
  return 0;
}
