// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects.h"

#include <algorithm>
#include <cmath>

namespace {

// Notes, 0 = C0.
constexpr int C4 = 48, E4 = 52, F4 = 53, Fs4 = 54, G4 = 55;
constexpr int C5 = 60, E5 = 64, Fs5 = 66, G5 = 67, B5 = 71;
constexpr int C6 = 72, E6 = 76, G6 = 79, C7 = 84;

// A constant pitch at the tempered frequency of a note number; for example, Hz(C4) gives
// NoteHz(48) = 440·2^(−9/12) ≈ 261.6 Hz.
Curve Hz(int note) { return Constant(NoteHz(note)); }

// The same pitch curve an octave lower (a triangle or square bass under it).
Curve OctaveDown(Curve pitch) {
  // Halving the frequency at every instant keeps the result an octave below the source, even while
  // the source glides or wobbles. The lambda holds its own copy of the captured curve.
  return [pitch](double t) { return pitch(t) / 2; };
}

// Pads a sound with silence to the given length (the sound's rhythm when it
// is started again as soon as it ends).
void PadTo(Buffer& b, double seconds) { b.resize(static_cast<size_t>(seconds * kSynthRate), 0.0f); }

// A square at 25 % duty falls from 1760 to 1320 Hz in 30 ms. A triangle an octave below the start,
// at 0.6 gain, gives it body. Finish then brings the peak to −6 dB with a 1 ms fade-in and a 10 ms
// fade-out.
Buffer MenuTick() {
  Buffer b = Tone(Wave::kSquare, 0.07, Glide(1760, 1320, 0.03), AttackDecay(0.002, 0.014), 0.25);
  MixAt(b, Tone(Wave::kTriangle, 0.07, Constant(880), AttackDecay(0.002, 0.02)), 0.0, 0.6f);
  Finish(b, -6.0, 1.0, 10.0);
  return b;
}

Buffer LevelComplete() {
  Buffer b;
  const int run[] = {C5, E5, G5, C6};
  for (int i = 0; i < 4; ++i) {
    // The four notes of the run start 0.09 s apart, at 0, 0.09, 0.18 and 0.27 s. Each square is
    // doubled by a triangle twelve semitones, one octave, lower.
    MixAt(b, Tone(Wave::kSquare, 0.2, Hz(run[i]), AttackDecay(0.004, 0.07), 0.25), i * 0.09);
    MixAt(b, Tone(Wave::kTriangle, 0.2, Hz(run[i] - 12), AttackDecay(0.004, 0.1)), i * 0.09, 0.7f);
  }
  // The envelope rises in 10 ms, eases to 0.75 by 0.35 s and reaches zero at 0.62 s. That is the
  // length of the held tones, so they end silent.
  const Curve hold = Segments({{0, 0}, {0.01, 1}, {0.35, 0.75}, {0.62, 0}});
  for (int note : {C6, G5, E5})
    MixAt(b, Tone(Wave::kSquare, 0.62, Vibrato(Hz(note), 0.006, 6), hold, 0.25), 0.36,
          note == C6 ? 0.8f : 0.4f);
  MixAt(b, Tone(Wave::kTriangle, 0.62, Hz(C4), hold), 0.36, 0.9f);
  Finish(b, -3.0);
  return b;
}

Buffer GameOver() {
  Buffer b;
  const int fall[] = {G4, Fs4, F4};
  // The three notes fall G4, F#4, F4 a semitone at a time. Each lasts 0.27 s and starts where the
  // previous one ends.
  for (int i = 0; i < 3; ++i) {
    const Curve env = Segments({{0, 0}, {0.01, 1}, {0.22, 0.6}, {0.27, 0}});
    MixAt(b, Tone(Wave::kSquare, 0.27, Hz(fall[i]), env, 0.5), i * 0.27, 0.6f);
    MixAt(b, Tone(Wave::kTriangle, 0.27, Hz(fall[i] - 12), env), i * 0.27, 0.8f);
  }
  // The last note sinks away.
  const Curve sink = [](double t) { return NoteHz(E4) * (t < 0.5 ? 1.0 : std::exp2(-(t - 0.5) * 1.2)); };
  const Curve env = Segments({{0, 0}, {0.02, 1}, {0.5, 0.7}, {0.95, 0}});
  // The sinking note starts at 0.81 s, which is 3 × 0.27, straight after the third note. Its pitch
  // holds E4 for 0.5 s, then drops 1.2 octaves per second. At its end (t = 0.95) it has reached
  // 2^(−0.54) ≈ 0.69 of E4.
  MixAt(b, Tone(Wave::kSquare, 0.95, Vibrato(sink, 0.01, 5), env, 0.5), 0.81, 0.6f);
  MixAt(b, Tone(Wave::kTriangle, 0.95, OctaveDown(sink), env), 0.81, 0.8f);
  Finish(b, -4.0);
  return b;
}

Buffer Ufo() {
  const double len = 2.1;
  // The pitch falls exponentially from 1400 to 220 Hz over 1.9 s while wobbling ±8 % at 9 Hz. The
  // sine, the quiet square and nothing else share this curve.
  const Curve warble = Vibrato(Glide(1400, 220, 1.9), 0.08, 9);
  const Curve env = Segments({{0, 0}, {0.12, 0.8}, {1.7, 0.9}, {1.95, 0}});
  Buffer b = Tone(Wave::kSine, len, warble, env);
  MixAt(b, Tone(Wave::kSquare, len, warble, env, 0.5), 0.0, 0.18f);
  // The hum's level swings between 0.4 and 1.0 of the envelope at 9 Hz, the same rate as the
  // warble.
  const Curve hum = [env](double t) { return env(t) * (0.7 + 0.3 * std::sin(2 * kPi * 9 * t)); };
  MixAt(b, Tone(Wave::kTriangle, len, Constant(110), hum), 0.0, 0.35f);
  // Touch-down.
  MixAt(b, Tone(Wave::kSine, 0.25, Glide(120, 40, 0.2), AttackDecay(0.003, 0.05)), 1.83, 0.9f);
  // The touch-down starts at 1.83 s and is 0.25 s long, so it ends at 2.08 s, inside the 2.1 s
  // buffer.
  Finish(b, -6.0);
  return b;
}

Buffer OutOfTime() {
  Buffer b;
  const Curve gate = Segments({{0, 0}, {0.005, 1}, {0.1, 0.8}, {0.115, 0}});
  // Six beeps of 0.12 s each make 0.72 s in all. Even i plays B5 and odd i plays F#5. The gate
  // closes at 0.115 s, leaving 5 ms of silence between beeps.
  for (int i = 0; i < 6; ++i) MixAt(b, Tone(Wave::kSquare, 0.12, Hz(i % 2 ? Fs5 : B5), gate, 0.5), i * 0.12);
  Finish(b, -8.0);
  return b;
}

Buffer Step() {
  Buffer b = Noise(0.06, Constant(1800), AttackDecay(0.002, 0.012), 150, 7);
  MixAt(b, Tone(Wave::kTriangle, 0.07, Glide(160, 70, 0.05), AttackDecay(0.002, 0.02)), 0.0, 0.8f);
  Finish(b, -8.0, 1.0, 10.0);
  // Because of the padding, the step repeats every 0.22 s when the sound is restarted the moment
  // it ends.
  PadTo(b, 0.22);
  return b;
}

Buffer HeroJump() {
  // The noise's low-pass cutoff opens from 800 to 5000 Hz over 0.25 s. The square beneath rises
  // two octaves, from 180 to 720 Hz.
  Buffer b =
      Noise(0.4, Glide(800, 5000, 0.25), Segments({{0, 0}, {0.015, 1}, {0.12, 0.6}, {0.4, 0}}), 200, 11);
  MixAt(b, Tone(Wave::kSquare, 0.3, Glide(180, 720, 0.2), AttackDecay(0.005, 0.06), 0.125), 0.0, 0.5f);
  Finish(b, -3.0);
  return b;
}

Buffer Shout() {
  // The pitch rises from 500 to 900 Hz in 80 ms, then sinks to 420 Hz by 0.45 s, with a ±3 %
  // vibrato at 12 Hz.
  const Curve pitch = Vibrato(Segments({{0, 500}, {0.08, 900}, {0.45, 420}}), 0.03, 12);
  const Curve env = Segments({{0, 0}, {0.02, 1}, {0.3, 0.8}, {0.45, 0}});
  Buffer b = Tone(Wave::kSquare, 0.45, pitch, env, 0.3);
  MixAt(b, Tone(Wave::kTriangle, 0.45, OctaveDown(pitch), env), 0.0, 0.5f);
  Finish(b, -5.0);
  return b;
}

Buffer Die() {
  // The pitch falls from 1200 to 110 Hz over 1.1 s and then holds for the last 0.1 s. All three
  // layers share this pitch and the envelope below.
  const Curve pitch = Vibrato(Glide(1200, 110, 1.1), 0.02, 7);
  const Curve env = Segments({{0, 0}, {0.02, 1}, {0.9, 0.8}, {1.2, 0}});
  Buffer b = Tone(Wave::kTriangle, 1.2, pitch, env);
  MixAt(b, Tone(Wave::kSine, 1.2, pitch, env), 0.0, 0.5f);
  MixAt(b, Tone(Wave::kSquare, 1.2, OctaveDown(pitch), env, 0.5), 0.0, 0.2f);
  Finish(b, -6.0);
  return b;
}

Buffer Money() {
  // Two notes on one oscillator: the jump keeps the phase, so it does not click.
  const Curve pitch = [](double t) { return NoteHz(t < 0.07 ? B5 : E6); };
  // For 70 ms the envelope rises linearly to full in 3 ms. At the switch to E6 it restarts at 1
  // (exp2(0)) and halves every 90 ms, so at 0.45 s it is 2^(−0.38/0.09) ≈ 0.054 before Finish
  // normalises.
  const Curve env = [](double t) {
    return t < 0.07 ? std::min(1.0, t / 0.003) : std::exp2(-(t - 0.07) / 0.09);
  };
  Buffer b = Tone(Wave::kSquare, 0.45, pitch, env, 0.5);
  Finish(b, -7.0);
  return b;
}

Buffer Drinking() {
  Buffer b;
  // Three gulps, 0.14 s apart, each sweep upward from 220 to 520 Hz.
  for (int i = 0; i < 3; ++i)
    MixAt(b, Tone(Wave::kSine, 0.12, Glide(220, 520, 0.09), AttackDecay(0.01, 0.03)), i * 0.14);
  const int sparkle[] = {C6, E6, G6, C7};
  for (int i = 0; i < 4; ++i)
    MixAt(b, Tone(Wave::kSquare, 0.25, Hz(sparkle[i]), AttackDecay(0.003, 0.06), 0.25), 0.45 + i * 0.06,
          0.35f);
  Finish(b, -3.0);
  return b;
}

Buffer AllStop() {
  Buffer b;
  const int fall[] = {C7, G6, E6, C6, G5};
  for (int i = 0; i < 5; ++i) {
    MixAt(b, Tone(Wave::kTriangle, 0.5, Hz(fall[i]), AttackDecay(0.002, 0.12)), i * 0.08, 0.6f);
    // Each falling note is topped by a quieter sine 19 semitones higher, an octave and a fifth.
    MixAt(b, Tone(Wave::kSine, 0.5, Hz(fall[i] + 19), AttackDecay(0.002, 0.06)), i * 0.08, 0.25f);
  }
  // The noise is high-passed at 6000 Hz, so only a thin hiss swells over the whole second.
  MixAt(b, Noise(1.0, Constant(12000), Segments({{0, 0}, {0.05, 0.3}, {1.0, 0}}), 6000, 23), 0.0);
  Finish(b, -3.0);
  return b;
}

Buffer Demutation() {
  const Curve env = Segments({{0, 0}, {0.02, 0.7}, {0.5, 0.8}, {0.6, 0}});
  // The pitch climbs three octaves, 200 to 1600 Hz, in 0.5 s, with a fast ±5 % vibrato at 16 Hz.
  // At 0.5 s G6, C7 and the sine on C8 strike together.
  Buffer b = Tone(Wave::kSquare, 0.6, Vibrato(Glide(200, 1600, 0.5), 0.05, 16), env, 0.25);
  for (int note : {G6, C7})
    MixAt(b, Tone(Wave::kTriangle, 0.45, Hz(note), AttackDecay(0.003, 0.1)), 0.5, 0.6f);
  MixAt(b, Tone(Wave::kSine, 0.45, Hz(C7 + 12), AttackDecay(0.003, 0.05)), 0.5, 0.2f);
  Finish(b, -3.0);
  return b;
}

Buffer Eating() {
  // A crunch with a soft attack, then room before the next bite.
  const Curve env = Segments({{0, 0}, {0.012, 1}, {0.03, 0.5}, {0.05, 0.8}, {0.1, 0}});
  // A 55 Hz ripple moves the level between 0.4 and 1.0 of the envelope and gives the crunch its
  // grain.
  const Curve grain = [env](double t) { return env(t) * (0.7 + 0.3 * std::sin(2 * kPi * 55 * t)); };
  Buffer b = Noise(0.11, Constant(2500), grain, 400, 31);
  MixAt(b, Tone(Wave::kTriangle, 0.08, Glide(140, 90, 0.06), AttackDecay(0.008, 0.02)), 0.0, 0.3f);
  // The 8 ms fade-in is what softens the attack. The padding to 0.26 s then leaves the room before
  // the next bite.
  Finish(b, -8.0, 8.0, 10.0);
  PadTo(b, 0.26);
  return b;
}

Buffer EnemyDie() {
  // The square falls a decade, from 700 to 70 Hz, in 0.35 s while its level drops linearly to
  // zero.
  Buffer b = Tone(Wave::kSquare, 0.36, Glide(700, 70, 0.35), Segments({{0, 0}, {0.005, 1}, {0.36, 0}}), 0.5);
  MixAt(b, Noise(0.12, Constant(3000), AttackDecay(0.002, 0.03), 100, 41), 0.0, 0.8f);
  Finish(b, -5.0);
  return b;
}

}  // namespace

std::vector<Effect> MakeEffects() {
  // Each generator runs while the list is built. generate_sounds writes every entry under its file
  // name inside the sound folder.
  return {
      {"mainmenuchg.WAV", MenuTick()},
      {"level_complete.wav", LevelComplete()},
      {"game_over.wav", GameOver()},
      {"UFO.wav", Ufo()},
      {"out_time.wav", OutOfTime()},
      {"step.wav", Step()},
      {"hero_jump.wav", HeroJump()},
      {"shout.wav", Shout()},
      {"die.wav", Die()},
      {"money.wav", Money()},
      {"drinking.wav", Drinking()},
      {"allstop.wav", AllStop()},
      {"demutation.wav", Demutation()},
      {"eating.wav", Eating()},
      {"enemy_die.wav", EnemyDie()},
  };
}
