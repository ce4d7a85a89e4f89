// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "synth.h"

namespace {

// One period of the waves is this many samples; C-4 plays it at middle C.
constexpr int kPeriod = 128;

// A looped wave of `cycles` periods from harmonic amplitudes (sine phase),
// softened at the top (Lanczos) so that high notes do not ring.
std::vector<int16_t> Additive(const std::function<double(int k)>& amp, int harmonics, int cycles,
                              double level, double detune_cycles = 0.0) {
  // The loop holds kPeriod × cycles samples, for example 128 × 100 = 12800 for the pad.
  const int n = kPeriod * cycles;
  std::vector<double> wave(static_cast<size_t>(n), 0.0);
  for (int k = 1; k <= harmonics; ++k) {
    const double a = amp(k);
    if (a == 0.0) continue;
    // The Lanczos factor σ is 1 for the fundamental and shrinks toward zero at the top harmonic.
    // With 24 harmonics, k = 24 gets sin(24π/25)/(24π/25) ≈ 0.042.
    const double sigma = k == 1 ? 1.0 : std::sin(kPi * k / (harmonics + 1)) / (kPi * k / (harmonics + 1));
    for (int i = 0; i < n; ++i) {
      const double x = static_cast<double>(i) / n;
      // Harmonic k completes k × cycles whole periods across the buffer. This makes the last
      // sample run smoothly into the first when the loop wraps.
      wave[static_cast<size_t>(i)] += a * sigma * std::sin(2 * kPi * k * cycles * x);
      // The second copy runs cycles + detune_cycles periods. With a whole-number detune, such as
      // the pad's 1.0, it still closes the loop, and the two copies beat that many times per loop.
      if (detune_cycles != 0.0)
        wave[static_cast<size_t>(i)] += a * sigma * std::sin(2 * kPi * k * (cycles + detune_cycles) * x);
    }
  }
  // Starting the peak above zero keeps the division finite when every harmonic amplitude is zero.
  double peak = 1e-9;
  for (double v : wave) peak = std::max(peak, std::fabs(v));
  std::vector<int16_t> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    out[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(wave[static_cast<size_t>(i)] / peak * level * 32767));
  return out;
}

// This is the Fourier amplitude of harmonic k of a pulse with the given duty. At duty 0.5, every
// even k gives sin(πk/2) = 0, which leaves only odd harmonics.
double Pulse(int k, double duty) { return 2.0 / (kPi * k) * std::sin(kPi * k * duty); }

XmInstrument Looped(const char* name, std::vector<int16_t> data, double pitch_cycles) {
  XmInstrument in;
  in.name = name;
  in.sample.data = std::move(data);
  in.sample.loop_start = 0;
  in.sample.loop_length = static_cast<int>(in.sample.data.size());
  // pitch_cycles periods of the wave fit in the loop.
  in.sample.TuneToRate(NoteHz(48) * static_cast<double>(in.sample.data.size()) / pitch_cycles);
  return in;
}

XmInstrument OneShot(const char* name, const Buffer& b) {
  XmInstrument in;
  in.name = name;
  for (float s : b)
    in.sample.data.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)));
  // Tuning to kSynthRate makes C-4 play the buffer at the speed at which it was rendered.
  in.sample.TuneToRate(kSynthRate);
  return in;
}

}  // namespace

XmInstrument LeadInstrument() {
  // Pulse with cosine-phase harmonics: use the sine series of a shifted pulse.
  XmInstrument in = Looped("lead", Additive([](int k) { return Pulse(k, 0.25); }, 24, 1, 0.8), 1);
  // The envelope points are (tick, volume) pairs. Sustain point 3 is the last point, so a held
  // note stays at 36 until it is released and then fades out at the fadeout rate.
  in.volume_envelope = {{0, 64}, {6, 54}, {30, 44}, {80, 36}};
  in.sustain_point = 3;
  in.fadeout = 900;
  return in;
}

XmInstrument BassInstrument() {
  auto amp = [](int k) {
    // This is the triangle series: odd harmonics only, with amplitude 8/(π²k²) and signs
    // alternating +, −, + for k = 1, 3, 5. Half of a square's series, from Pulse at duty 0.5, is
    // added on top.
    const double tri = k % 2 ? 8.0 / (kPi * kPi * k * k) * ((k / 2) % 2 ? -1 : 1) : 0.0;
    return tri + 0.3 * Pulse(k, 0.5);
  };
  XmInstrument in = Looped("bass", Additive(amp, 16, 1, 0.9), 1);
  in.volume_envelope = {{0, 64}, {8, 52}, {40, 36}, {120, 22}};
  in.sustain_point = 3;
  in.fadeout = 2000;
  return in;
}

XmInstrument PadInstrument() {
  // Two saws a hundredth of a period apart beat slowly inside the loop.
  XmInstrument in = Looped("pad", Additive([](int k) { return 1.0 / k; }, 10, 100, 0.7, 1.0), 100.5);
  // The envelope starts at zero and reaches 48 by tick 24, which is the slow attack.
  in.volume_envelope = {{0, 0}, {10, 40}, {24, 48}, {60, 44}};
  in.sustain_point = 3;
  in.fadeout = 500;
  return in;
}

XmInstrument PluckInstrument() {
  XmInstrument in = Looped("pluck", Additive([](int k) { return Pulse(k, 0.5); }, 14, 1, 0.8), 1);
  // Without a sustain point, every note decays to silence by tick 40, however long it is held.
  in.volume_envelope = {{0, 64}, {5, 30}, {16, 10}, {40, 0}};
  in.sample.panning = 88;  // a little left
  return in;
}

XmInstrument BellInstrument() {
  XmInstrument in = Looped(
      "bell", Additive([](int k) { return k == 1   ? 1.0
                                          : k == 2 ? 0.35
                                          : k == 4 ? 0.15
                                                   : 0.0; }, 4, 1, 0.85),
      1);
  in.volume_envelope = {{0, 64}, {6, 40}, {40, 14}, {110, 0}};
  in.sample.panning = 168;  // a little right
  return in;
}

XmInstrument KickInstrument() {
  Buffer b =
      Tone(Wave::kSine, 0.32, Glide(160, 42, 0.12), Segments({{0, 0}, {0.002, 1}, {0.08, 0.8}, {0.32, 0}}));
  MixAt(b, Noise(0.01, Constant(4000), AttackDecay(0.0005, 0.002), 200, 3), 0.0, 0.4f);
  // The peak is set to −1 dB, with 0.3 ms in and 20 ms out. The short fade-in keeps the click's
  // attack.
  Finish(b, -1.0, 0.3, 20.0);
  return OneShot("kick", b);
}

XmInstrument SnareInstrument() {
  Buffer b = Noise(0.22, Constant(6000), AttackDecay(0.001, 0.045), 300, 5);
  MixAt(b, Tone(Wave::kTriangle, 0.12, Glide(240, 180, 0.05), AttackDecay(0.001, 0.03)), 0.0, 0.6f);
  Finish(b, -1.5, 0.3, 20.0);
  return OneShot("snare", b);
}

XmInstrument HatInstrument() {
  Buffer b = Noise(0.06, Constant(16000), AttackDecay(0.0005, 0.012), 7000, 9);
  Finish(b, -3.0, 0.2, 10.0);
  XmInstrument in = OneShot("hat", b);
  in.sample.panning = 156;
  return in;
}

XmInstrument OpenHatInstrument() {
  Buffer b = Noise(0.35, Constant(15000), AttackDecay(0.001, 0.08), 5500, 13);
  Finish(b, -3.0, 0.3, 30.0);
  XmInstrument in = OneShot("open hat", b);
  in.sample.panning = 156;
  return in;
}

XmInstrument CrashInstrument() {
  Buffer b = Noise(1.4, Constant(14000), AttackDecay(0.002, 0.3), 3500, 17);
  MixAt(b, Noise(0.05, Constant(9000), AttackDecay(0.001, 0.01), 1500, 19), 0.0, 0.5f);
  Finish(b, -3.0, 0.3, 60.0);
  XmInstrument in = OneShot("crash", b);
  in.sample.panning = 100;
  return in;
}
