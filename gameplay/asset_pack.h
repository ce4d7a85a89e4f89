// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Indexed pack files: the game's pictures gathered into one file per family.
// The file starts with an index of 8-byte records, entry 0 first: a uint32
// offset from the start of the file and a uint32 size (little-endian). The
// number of entries is not stored; each reader knows which entries it wants.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One entry of a pack, held in memory: Data holds Size bytes.
struct AssetBlob {
  std::vector<uint8_t> Data;
  uint32_t Size = 0;
};

// Fills `blob` with entry `index` of the pack `pack_file` (a game path such as
// "data\\hedgehog.dat"). When the pack cannot be opened, or the index record
// or the entry lies beyond the end of the file, the blob keeps what it held.
void ReadPackBlob(AssetBlob& blob, int32_t index, const std::string& pack_file);

// An engine texture made from entry `index` of the pack, registered under
// `texture_id`; 0 (no texture) when the entry cannot be read.
int32_t LoadPackTexture(const std::string& pack_file, uint16_t index, int32_t texture_id);

// A sprite (made with camera 0) showing the picture of the loose texture
// file `texture_file`, at scale (scale_x, scale_y).
int32_t CreateTexturedSprite(const std::string& texture_file, float scale_x, float scale_y);
