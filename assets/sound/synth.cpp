// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

// Correction of a naive step at phase t (0..1) for a step of 1 per period.
double PolyBlep(double t, double dt) {
  // Within one sample after the wrap, t is rescaled to 0..1, and the correction 2t − t² − 1 rises
  // from −1 to 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Within one sample before the wrap, t is rescaled to −1..0, and the correction t² + 2t + 1
  // rises from 0 to 1.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Every oscillator and noise burst ends with a short fade, so that a part cut
// off while still sounding does not click.
void FadeTail(Buffer& b) {
  // The fade spans 3 ms of samples, or the whole buffer if that is shorter. The last sample is
  // scaled by 0.
  const size_t n = std::min(b.size(), static_cast<size_t>(kSynthRate * 3 / 1000));
  for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// This is the xorshift32 step. A zero state would stay zero forever, which is why Noise replaces
// seed 0 with 1.
uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

Buffer Tone(Wave wave, double seconds, const Curve& freq, const Curve& amp, double duty) {
  const size_t n = static_cast<size_t>(seconds * kSynthRate);
  Buffer out(n);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSynthRate;
    // The floor keeps PolyBlep from dividing by zero. The 0.45 cap keeps its two windows, t < dt
    // and t > 1 − dt, from overlapping.
    const double dt = std::clamp(freq(t) / kSynthRate, 1e-6, 0.45);
    double v = 0.0;
    switch (wave) {
      case Wave::kSine: v = std::sin(2.0 * kPi * phase); break;
      case Wave::kSaw: v = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
      // The triangle runs from +1 at phase 0 to −1 at 0.5 and has no jumps, so it gets no step
      // correction.
      case Wave::kTriangle: v = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
      case Wave::kSquare:
        v = phase < duty ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // The falling edge sits at phase = duty. Shifting the phase by 1 − duty moves that edge to
        // the wrap, so the same correction applies there, subtracted for a downward step. For
        // example, with duty 0.25, phase 0.25 maps to 0.
        v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        break;
    }
    out[i] = static_cast<float>(v * amp(t));
    // Accumulating the phase, rather than computing it from t, keeps the wave continuous while the
    // frequency changes.
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
  }
  FadeTail(out);
  return out;
}

Buffer Noise(double seconds, const Curve& cutoff, const Curve& amp, double high_pass, uint32_t seed) {
  const size_t n = static_cast<size_t>(seconds * kSynthRate);
  Buffer out(n);
  uint32_t state = seed ? seed : 1u;
  double low = 0.0, hp_prev_in = 0.0, hp_out = 0.0;
  const double hp_a = 1.0 / (1.0 + 2.0 * kPi * high_pass / kSynthRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSynthRate;
    const double white = static_cast<double>(NextRandom(state)) / 4294967295.0 * 2.0 - 1.0;
    // This is the one-pole low-pass coefficient at the current cutoff. A cutoff floored at 1 Hz
    // keeps the coefficient positive.
    const double a = 1.0 - std::exp(-2.0 * kPi * std::max(cutoff(t), 1.0) / kSynthRate);
    low += a * (white - low);
    // The one-pole high-pass passes changes in the low-passed signal and lets its slow drift decay
    // by hp_a each sample.
    hp_out = hp_a * (hp_out + low - hp_prev_in);
    hp_prev_in = low;
    out[i] = static_cast<float>(hp_out * amp(t));
  }
  FadeTail(out);
  return out;
}

Curve Constant(double v) {
  return [v](double) { return v; };
}

Curve AttackDecay(double attack, double half_life, double peak) {
  return [=](double t) {
    // The level ramps linearly to the peak over `attack`, then halves every half_life, so it is
    // peak/4 at attack + 2·half_life.
    if (t < attack) return peak * t / attack;
    return peak * std::exp2(-(t - attack) / half_life);
  };
}

Curve Segments(std::vector<std::pair<double, double>> points) {
  return [points](double t) {
    // The points must be sorted by time. Before the first point and after the last, the curve
    // holds their values; between points it interpolates linearly.
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
      if (t <= points[i].first) {
        const auto& [t0, v0] = points[i - 1];
        const auto& [t1, v1] = points[i];
        return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
      }
    }
    return points.back().second;
  };
}

Curve Glide(double a, double b, double seconds) {
  // The glide changes by an equal ratio per unit of time. Halfway through a 1400 → 220 Hz glide
  // the pitch is 1400·√(220/1400) ≈ 555 Hz, and after `seconds` it stays at b.
  return [=](double t) { return a * std::pow(b / a, std::clamp(t / seconds, 0.0, 1.0)); };
}

Curve Vibrato(Curve base, double depth, double rate) {
  // Depth is a fraction of the base, so 0.01 swings the pitch ±1 % `rate` times a second.
  return [=](double t) { return base(t) * (1.0 + depth * std::sin(2.0 * kPi * rate * t)); };
}

void MixAt(Buffer& dst, const Buffer& src, double at, float gain) {
  const size_t start = static_cast<size_t>(at * kSynthRate);
  // Growing dst lets callers start from an empty Buffer and place parts at any time.
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void Finish(Buffer& b, double peak_db, double fade_in_ms, double fade_out_ms) {
  if (b.empty()) return;
  // DC blocker: y = x - x1 + r*y1.
  const double r = 1.0 - 2.0 * kPi * 20.0 / kSynthRate;
  double x1 = 0.0, y1 = 0.0;
  for (float& s : b) {
    const double y = s - x1 + r * y1;
    x1 = s;
    y1 = y;
    s = static_cast<float>(y);
  }
  // The fades run after the DC blocker, so the sound still starts and ends at zero.
  const size_t in = std::min(b.size(), static_cast<size_t>(fade_in_ms * kSynthRate / 1000.0));
  const size_t out = std::min(b.size(), static_cast<size_t>(fade_out_ms * kSynthRate / 1000.0));
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  float peak = 0.0f;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  if (peak > 0.0f) {
    // The buffer is scaled so that its largest sample reaches the target; for example, −6 dB gives
    // a peak of 10^(−6/20) ≈ 0.501.
    const float gain = static_cast<float>(std::pow(10.0, peak_db / 20.0)) / peak;
    for (float& s : b) s *= gain;
  }
}

// Note 57 is A4 at 440 Hz and each step is a semitone, so note 48 (C4) is ≈ 261.63 Hz.
double NoteHz(int note) { return 440.0 * std::exp2((note - 57) / 12.0); }
