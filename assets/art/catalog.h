// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The list of picture files that the generator writes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "picture.h"

namespace art {

struct Output {
  std::string file;                            // name inside the data folder
  bool pack;                                   // an indexed pack, else one PNG
  std::function<std::vector<Picture>()> make;  // draws the entries in order
};

const std::vector<Output>& Catalog();

}  // namespace art
