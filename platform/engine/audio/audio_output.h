// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The one audio engine of the process, shared by the output and the
// engine's exported sound and song functions.
#pragma once
#include "audio_engine.h"

AudioEngine& TheAudio();
