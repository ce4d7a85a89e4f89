// Indexed pack files: most pictures of the game are gathered into packs under
// "data\". The index at the start holds one 8-byte record per entry (uint32
// offset, uint32 size, little-endian); each entry is one complete picture.
#pragma once
#include <cstdint>
#include <string>

// One pack entry held in memory. Data is a zero-filled buffer of Size bytes,
// made with new[] and owned by whoever holds the blob.
struct AssetBlob {
  uint8_t* Data = nullptr;
  uint32_t Size = 0;
};

// Fills `blob` with entry `index` of `packFile`. When the pack cannot be
// opened the blob keeps what it held.
void ReadPackBlob(AssetBlob& blob, int32_t index, const std::string& packFile);

// A texture made from entry `index` of `packFile` with the given identifier
// (0, no texture, when the pack cannot be opened).
int32_t LoadPackTexture(const std::string& packFile, uint16_t index, int32_t textureId);

// A sprite of `modelFile` (camera argument 0) carrying the picture of the
// loose texture file, scaled to (scaleX, scaleY).
int32_t CreateTexturedSprite(const std::string& modelFile, const std::string& textureFile,
                             float scaleX, float scaleY);
