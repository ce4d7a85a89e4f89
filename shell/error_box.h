// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The report of an error that stops the program at start: a line on standard
// error and, when a display exists, a message box.
#pragma once
#include <string>

void ShowStartError(const std::string& message);
