// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A game folder of its own with a sound/ subfolder, and the audio opened
// with no device, for tests of the engine's sound and song functions.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio.h"
#include "paths.h"

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/morv_audio_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::create_directory(dir_ + "/sound");
    SetGameDir(dir_);
    AudioOpen(false);
  }
  void TearDown() override {
    AudioClose();
    SetGameDir("");
    std::filesystem::remove_all(dir_);
  }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream f(dir_ + "/sound/" + name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string dir_;
};
