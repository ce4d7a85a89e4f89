// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sprite mesh file: every value is checked, and a file that says
// anything else leaves the default square.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>

#include "mesh_file.h"

namespace {

// Refused cases keep the default sizes, since a refused file must leave the default square.
struct MeshCase {
  const char* what;
  std::string text;
  bool read;
  float width = eng::kDefaultQuadSize, height = eng::kDefaultQuadSize;
};

// The cases accept only a "morv-mesh 1" header followed by exactly one "quad" with two finite
// decimal sides from 0.01 to 64. Any whitespace separates the words.
TEST(MeshFileTest, ReadsOnlyAQuadOfSensibleSize) {
  const MeshCase cases[] = {
      {"the game's own", "morv-mesh 1\nquad 1.6 1.6\n", true, 1.6f, 1.6f},
      {"no line end, other spaces", "morv-mesh   1 quad\t2 0.5", true, 2.f, 0.5f},
      {"the largest", "morv-mesh 1\nquad 64 64\n", true, 64.f, 64.f},
      {"the smallest", "morv-mesh 1\nquad 0.01 1e-2\n", true, 0.01f, 0.01f},
      {"infinite", "morv-mesh 1\nquad inf inf\n", false},
      {"huge", "morv-mesh 1\nquad 1e38 1e38\n", false},
      {"beyond float", "morv-mesh 1\nquad 1e39 1\n", false},
      {"just too large", "morv-mesh 1\nquad 64.01 1\n", false},
      {"not a number", "morv-mesh 1\nquad nan 1\n", false},
      {"hexadecimal", "morv-mesh 1\nquad 0x10 1\n", false},
      {"zero", "morv-mesh 1\nquad 0 1\n", false},
      {"negative", "morv-mesh 1\nquad 1 -1.6\n", false},
      {"too small", "morv-mesh 1\nquad 0.001 1\n", false},
      {"a number with a tail", "morv-mesh 1\nquad 1.6x 1.6\n", false},
      {"one side only", "morv-mesh 1\nquad 1.6\n", false},
      {"something after the quad", "morv-mesh 1\nquad 1.6 1.6\nquad 3 3\n", false},
      {"another version", "morv-mesh 2\nquad 1.6 1.6\n", false},
      {"another file", "xof 0303txt 0032\n", false},
      {"empty", "", false},
      {"far too long", "morv-mesh 1\nquad 1.6 1.6\n" + std::string(5000, ' '), false},
  };
  for (const MeshCase& c : cases) {
    // Starting at -1 shows that a refusal writes the default size rather than leaving the outputs
    // untouched.
    float w = -1, h = -1;
    std::string why;
    EXPECT_EQ(eng::ParseMesh(c.text, &w, &h, &why), c.read) << c.what << ": " << why;
    EXPECT_EQ(w, c.width) << c.what;
    EXPECT_EQ(h, c.height) << c.what;
    if (!c.read) {
      EXPECT_FALSE(why.empty()) << c.what << ": refused without a reason";
    }
  }
}

TEST(MeshFileTest, AFileIsReadLikeItsText) {
  // The process id keeps parallel runs from sharing one file.
  const std::string path = ::testing::TempDir() + "mesh_" + std::to_string(getpid()) + ".x";
  for (const auto& [text, read, side] :
       {std::tuple<std::string, bool, float>{"morv-mesh 1\nquad 3 3\n", true, 3.f},
        {"morv-mesh 1\nquad 1e38 1e38\n", false, eng::kDefaultQuadSize}}) {
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read.
    std::ofstream(path) << text;
    float w = 0, h = 0;
    EXPECT_EQ(eng::ReadMeshFile(path, &w, &h), read) << text;
    EXPECT_EQ(w, side) << text;
    EXPECT_EQ(h, side) << text;
  }
  // Once the file is removed, reading it must fail with the default size and the reason below.
  std::remove(path.c_str());
  float w = 0, h = 0;
  std::string why;
  EXPECT_FALSE(eng::ReadMeshFile(path, &w, &h, &why));
  EXPECT_EQ(w, eng::kDefaultQuadSize);
  EXPECT_EQ(why, "cannot be opened");
}

}  // namespace
