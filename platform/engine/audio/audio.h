// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine's audio: sound effects on a small mixer of our own and XM songs,
// mixed into one SDL audio output. The engine's exported iSound* and Song*
// functions are defined beside this file.
#pragma once

// Opens the audio output (with_device false: no device, e.g. headless runs;
// every call still behaves and songs still advance in time). Called by the
// engine when it opens; safe to call again after AudioClose.
void AudioOpen(bool with_device);
// Stops all voices, frees every sound and song, closes the device.
void AudioClose();
// Mutes or unmutes everything (the boss key hides the game and its sound).
void AudioMute(bool mute);
// Called once a frame by the engine (advances silent playback, reaps voices).
void AudioFrame();
// With no device: renders this much time at once (AudioFrame does so with the
// time elapsed since its last call; tests use it to run songs fast). With a
// device it only frees what the audio thread has finished with.
void AudioAdvance(double seconds);
// True while the output is a real device (fed by SDL's audio thread).
bool AudioHasDevice();
