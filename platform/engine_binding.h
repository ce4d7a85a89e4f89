// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Loads the engine library from the program's folder and binds every engine
// function by its exported name, then hands the table to LibInit.
#pragma once
#include <string>

// True once an engine library was loaded (by BindEngine or by a test that
// calls SetEngineLoaded after binding an engine of its own through LibInit).
bool EngineLoaded();
void SetEngineLoaded(bool loaded);

// The engine library for a program in `program_dir`: beside it (the build
// tree), else in the installed tree's lib/morvworld/ next to bin/, or in
// lib/games/morvworld/ next to games/ (Debian's layout).
std::string EngineLibraryPath(const std::string& program_dir);

// Loads the library at `path` (default: EngineLibraryPath of the executable).
// Runs once; later calls return the first result. A missing library leaves
// EngineLoaded() false and binds nothing.
bool BindEngine(const std::string& path = std::string());

// Forgets the binding: EngineLoaded() is false, every engine pointer is null
// and the next BindEngine loads again (tests). The library, if any, stays
// loaded.
void ResetEngineBinding();

// File name of the engine library.
inline constexpr const char* kEngineLibraryName = "lib3impact.so";
