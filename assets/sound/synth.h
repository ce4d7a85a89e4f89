// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Building blocks of the retro sound effects and instruments: band-limited
// oscillators with pitch sweeps, filtered noise, envelopes and the final
// clean-up (DC removal, edge fades, peak level). Mono, float, kSynthRate.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

constexpr int kSynthRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Curve = std::function<double(double t)>;  // a value over time t in seconds
using Buffer = std::vector<float>;

enum class Wave { kSine, kTriangle, kSquare, kSaw };

// An oscillator of the wave whose frequency (Hz) and amplitude follow the
// curves; duty is the pulse width of kSquare. Band-limited (PolyBLEP).
Buffer Tone(Wave wave, double seconds, const Curve& freq, const Curve& amp, double duty = 0.5);
// White noise, low-passed by a one-pole filter whose cut-off (Hz) follows a
// curve, then high-passed at high_pass Hz; seeded for repeatable output.
Buffer Noise(double seconds, const Curve& cutoff, const Curve& amp, double high_pass, uint32_t seed);

// Envelopes.
Curve Constant(double v);
// Rises linearly over attack seconds, then decays exponentially with the half-life.
Curve AttackDecay(double attack, double half_life, double peak = 1.0);
// Straight lines between (time, value) points; flat outside them.
Curve Segments(std::vector<std::pair<double, double>> points);
// Exponential glide from a to b over seconds, flat after.
Curve Glide(double a, double b, double seconds);
// Multiplies a frequency curve by a vibrato of depth (ratio) and rate (Hz).
Curve Vibrato(Curve base, double depth, double rate);

// Adds src into dst starting at seconds at; grows dst as needed.
void MixAt(Buffer& dst, const Buffer& src, double at, float gain = 1.0f);
// Removes DC (high-pass at 20 Hz), fades the first and last milliseconds,
// scales the peak to peak_db dBFS.
void Finish(Buffer& b, double peak_db, double fade_in_ms = 2.0, double fade_out_ms = 8.0);

// Frequency of a note: 0 = C0; 57 = A4 (440 Hz).
double NoteHz(int note);
