// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Makes the engine's own files in the game folder:
//   make_engine_files <game dir> <font face> <fallback font face>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "font_builder.h"
#include "font_file.h"
#include "image_codec.h"
#include "mesh_file.h"
#include "particle_texture.h"

namespace {

// False when the file can't be opened, the write comes up short or closing fails; fclose runs even
// after a short write.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "make_engine_files: cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// Usage errors return 2 and any failed step 1, stopping at the first. mkdir results are not
// checked, so folders that already exist don't stop the run.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_engine_files <game dir> <font face> <fallback font face>\n");
    return 2;
  }
  const std::string data = std::string(argv[1]) + "/data";
  mkdir(argv[1], 0755);
  mkdir(data.c_str(), 0755);
  mkdir((data + "/_font").c_str(), 0755);

  // The mesh file is plain text: the magic, a space and 1, then one quad line.
  const std::string mesh = std::string(eng::kMeshMagic) + " 1\nquad 1.6 1.6\n";
  if (!WriteFile(data + "/sprite.x", std::vector<uint8_t>(mesh.begin(), mesh.end()))) return 1;

  if (!WriteFile(data + "/particle_clot.dds", eng::EncodeDds(MakeParticleSpot(64)))) return 1;

  eng::FontData font;
  if (!BuildFont(argv[2], argv[3], &font)) return 1;
  std::vector<uint8_t> png;
  // The atlas is encoded to PNG first and the bytes are passed to SerializeFont with the glyph
  // data.
  if (!eng::EncodePng(font.atlas, true, &png)) return 1;
  if (!WriteFile(data + "/_font/Bountiful.wid", eng::SerializeFont(font, png))) return 1;
  return 0;
}
