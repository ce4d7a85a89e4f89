// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "songs.h"

#include <string>

#include "compose.h"
#include "instruments.h"

namespace {

// Channels of both songs.
enum Channel { kLead, kEcho, kBass, kPad, kPad2, kPad3, kArp, kKick, kSnare, kHat, kCrash, kChannels };
// Instruments (1-based, as in the patterns).
enum Instrument { iLead = 1, iBass, iPad, iPluck, iBell, iKick, iSnare, iHat, iOpenHat, iCrash };

std::vector<XmInstrument> Instruments() {
  // The order here must follow the Instrument enum, since pattern cells refer to position + 1
  // (LeadInstrument is instrument 1).
  return {LeadInstrument(), BassInstrument(),  PadInstrument(), PluckInstrument(),   BellInstrument(),
          KickInstrument(), SnareInstrument(), HatInstrument(), OpenHatInstrument(), CrashInstrument()};
}

// What plays in one pattern besides the melodies.
struct Backing {
  std::string bass;  // bass rhythm of a bar, empty: no bass
  std::string arp;   // arpeggio rhythm, empty: none
  bool pad = false;
  std::string kick, snare, hat;       // drum bars, empty: silent
  // An empty fill leaves the last bar the same as the others.
  std::string kick_fill, snare_fill;  // last bar of the pattern
  bool open_hat_hats = false;         // hats played on the open hat
  bool crash = false;                 // a cymbal opens the section
};

// Volumes are on the XM 0..64 scale. The last three fields are octaves and a note number, not
// volumes. With brace initialisation, values map by position: in {…, 34, 2, 4, 55}, crash is 34,
// bass_octave is 2, arp_octave is 4 and pad_center is 55.
struct Levels {
  int lead, echo, bell, bass, pad, arp, kick, snare, hat, crash;
  int bass_octave, arp_octave, pad_center;
};

XmPattern Section(const Progression& chords, const std::string& lead, const std::string& bell,
                  const Backing& b, const Levels& l) {
  // Every section is 64 rows long, and all kChannels channels are reserved even when a part is
  // silent.
  XmPattern p(kPatternRows, kChannels);
  if (!lead.empty()) {
    // Lead notes held longer than 4 rows get vibrato from row 4 on.
    WriteMelody(p, kLead, iLead, lead, l.lead, 0, 4);
    // The echo and the bell share the kEcho channel. The lead is echoed 3 rows late on the bell
    // only when no bell melody claims that channel.
    if (bell.empty()) WriteEcho(p, kLead, kEcho, 3, iBell, l.echo);
  }
  if (!bell.empty()) WriteMelody(p, kEcho, iBell, bell, l.bell);
  if (!b.bass.empty()) WriteBass(p, kBass, iBass, chords, b.bass, l.bass_octave, l.bass);
  // The pad fills kPad, kPad2 and kPad3, the three channels from kPad onward.
  if (b.pad) WritePad(p, kPad, iPad, chords, l.pad_center, l.pad);
  if (!b.arp.empty()) WriteArpeggio(p, kArp, iPluck, chords, b.arp, l.arp_octave, l.arp);
  if (!b.kick.empty()) WriteDrum(p, kKick, iKick, b.kick, b.kick_fill, l.kick);
  if (!b.snare.empty()) WriteDrum(p, kSnare, iSnare, b.snare, b.snare_fill, l.snare);
  // Hats get no fill, so every bar of the hat part is alike.
  if (!b.hat.empty()) WriteDrum(p, kHat, b.open_hat_hats ? iOpenHat : iHat, b.hat, "", l.hat);
  // The XM volume column encodes "set volume v" as 0x10 + v, so crash 34 becomes 0x32.
  if (b.crash) p.At(0, kCrash) = XmCell{XmNote(4, 0), iCrash, static_cast<uint8_t>(0x10 + l.crash), 0, 0};
  return p;
}

XmModule Module(const char* name, int bpm) {
  XmModule m;
  m.name = name;
  m.channels = kChannels;
  // At speed 6 a row lasts 6 ticks of 2.5 / bpm seconds. At 120 BPM that is 0.125 s a row, 2 s a
  // bar and 8 s for a 64-row pattern.
  m.speed = 6;
  m.bpm = bpm;
  // Restart 0 sends playback back to the first order position, intro included, after the last one.
  m.restart = 0;
  m.instruments = Instruments();
  return m;
}

}  // namespace

// Song 1, the menus: C major, bouncy and friendly, 120 BPM.
XmModule MakeMenuSong() {
  XmModule m = Module("Morv World menu", 120);
  // In order these are lead 54, echo 12, bell 40, bass 36, pad 16, arp 22, kick 50, snare 54, hat
  // 30, crash 34, bass octave 2, arp octave 4, and pad centre 55 (G4).
  const Levels l{54, 12, 40, 36, 16, 22, 50, 54, 30, 34, 2, 4, 55};

  Backing full;
  full.bass = "R..R..F.O..R..F.";
  full.arp = "0.1.2.1.3.1.2.1.";
  full.pad = true;
  full.kick = "x.......x.x.....";
  full.snare = "....x.......x...";
  full.hat = "x.o.x.o.x.o.x.o.";
  // Each variant copies `full` and changes only the fields it sets.
  Backing opening = full;
  opening.crash = true;
  Backing turn = full;
  turn.snare_fill = "....x.......x.xx";
  // The intro drops the pad and the snare. Its last bar switches the kick to four on the floor,
  // from the kick_fill pattern.
  Backing intro = full;
  intro.pad = false;
  intro.snare = "";
  intro.snare_fill = "";
  intro.kick_fill = "x...x...x...x.x.";
  Backing bridge = full;
  bridge.kick = "x...........x...";
  bridge.snare = "........x.......";
  bridge.arp = "0.2.3.2.1.2.3.2.";
  Backing build = full;
  build.snare_fill = "x.x.x.x.xxxxxxxx";
  build.crash = true;

  const Progression A{"C", "Am", "F", "G"};
  // The entry "F G" plays F for the first 8 rows of bar three and G for the last 8.
  const Progression A2{"C", "Am", "F G", "C"};
  const Progression B{"F", "G", "Em", "Am"};
  const Progression B2{"Dm", "G", "Em", "Am G"};
  const Progression C{"Am", "Em", "F", "C"};
  const Progression C2{"Dm", "Em", "F", "G"};

  // Every bar's lengths add up to 16 rows. For example, the last bar is 4 + 2 + 2 + 6 + 2 = 16, so
  // the text fills exactly 64 rows.
  const std::string melody_a =
      "G4:2 C5:2 E5:2 G5:2 E5:4 C5:4 "
      "A4:2 C5:2 E5:2 A5:2 G5:4 E5:4 "
      "F5:2 E5:2 D5:2 C5:2 A4:4 C5:4 "
      "D5:4 E5:2 F5:2 G5:6 -:2";
  const std::string melody_a2 =
      "G4:2 C5:2 E5:2 G5:2 E5:4 C5:4 "
      "A4:2 C5:2 E5:2 A5:2 G5:4 E5:4 "
      "F5:2 A5:2 G5:2 F5:2 E5:2 D5:2 B4:4 "
      "C5:12 -:4";
  const std::string melody_b =
      "A5:4 A5:2 G5:2 F5:4 A5:4 "
      "B5:4 B5:2 A5:2 G5:4 D5:4 "
      "G5:4 G5:2 F5:2 E5:4 B4:4 "
      "C5:2 D5:2 E5:2 G5:2 A5:6 -:2";
  const std::string melody_b2 =
      "F5:4 F5:2 E5:2 D5:4 F5:4 "
      "E5:2 F5:2 G5:4 B4:4 D5:4 "
      "E5:6 D5:2 B4:4 G4:4 "
      "A4:4 C5:4 B4:6 -:2";
  const std::string intro_bell =
      "G4:2 C5:2 E5:2 G5:2 -:8 "
      "A4:2 C5:2 E5:2 A5:2 -:8 "
      "F5:2 E5:2 D5:2 C5:2 -:8 "
      "D5:4 E5:4 F5:4 G5:2 -:2";
  const std::string bridge_bell =
      "E5:4 A5:4 C6:4 B5:4 "
      "B5:4 G5:4 E5:4 G5:4 "
      "A5:4 F5:4 C5:4 F5:4 "
      "E5:4 G5:4 C6:6 -:2";
  const std::string build_lead =
      "D5:2 F5:2 A5:2 F5:2 D5:4 A4:4 "
      "E5:2 G5:2 B5:2 G5:2 E5:4 B4:4 "
      "F5:2 A5:2 C6:2 A5:2 F5:2 E5:2 D5:2 C5:2 "
      "B4:4 D5:4 G5:6 -:2";

  // With no lead given, the intro bell takes the kEcho channel by itself.
  m.patterns.push_back(Section(A, "", intro_bell, intro, l));    // 0 intro
  m.patterns.push_back(Section(A, melody_a, "", opening, l));    // 1 theme
  m.patterns.push_back(Section(A2, melody_a2, "", turn, l));     // 2 theme, closing
  m.patterns.push_back(Section(B, melody_b, "", opening, l));    // 3 second theme
  m.patterns.push_back(Section(B2, melody_b2, "", turn, l));     // 4 second theme, turning
  m.patterns.push_back(Section(C, "", bridge_bell, bridge, l));  // 5 bridge
  m.patterns.push_back(Section(C2, build_lead, "", build, l));   // 6 climb back
  // There are nine order positions of 8 s each, so the song runs about 72 s before it loops.
  // Patterns 1 and 2 play twice.
  m.order = {0, 1, 2, 3, 4, 5, 6, 1, 2};
  return m;
}

// Song 2, play: A minor, driving but light, 135 BPM.
XmModule MakePlaySong() {
  XmModule m = Module("Morv World play", 135);
  // The slots are the same as in the menu song. This one has a quieter echo, pad and arp, a softer
  // kick and hat, and the pad centred on note 57 (A4).
  const Levels l{54, 11, 40, 36, 14, 20, 46, 54, 28, 34, 2, 4, 57};

  Backing drive;
  drive.bass = "R.O.R.O.R.O.R.O.";
  drive.arp = "0.1.2.1.0.1.2.1.";
  drive.pad = true;
  drive.kick = "x...x...x...x...";
  drive.snare = "....x.......x...";
  drive.hat = "o.x.o.x.o.x.o.x.";
  Backing opening = drive;
  opening.crash = true;
  Backing drive_fill = drive;
  drive_fill.snare_fill = "....x.......x.xo";
  Backing intro = drive;
  intro.pad = false;
  intro.arp = "";
  intro.snare_fill = "....x...x.x.xxxx";
  Backing breakdown = drive;
  breakdown.bass = "R.......R.......";
  breakdown.kick = "x.........x.....";
  breakdown.snare = "";
  breakdown.hat = "..x...x...x...x.";
  // The breakdown hats fall on the off-beats and play the open hat.
  breakdown.open_hat_hats = true;
  breakdown.arp = "0.1.2.3.2.1.2.3.";
  Backing build = drive;
  // Every row has a bass note, root or octave, so the build runs 16 notes to the bar.
  build.bass = "RROORROORROORROO";
  build.snare_fill = "x.x.x.x.xxxxxxxx";
  build.crash = true;

  const Progression A{"Am", "F", "C", "G"};
  const Progression A2{"Am", "F", "G", "E"};
  const Progression B{"F", "G", "Am", "Am"};
  const Progression B2{"F", "G", "E", "E"};
  const Progression D{"Dm", "Am", "F", "E"};

  const std::string melody_a =
      "A4:3 C5:3 E5:2 D5:2 C5:2 B4:2 C5:2 "
      "A4:6 -:2 F4:2 A4:2 C5:2 A4:2 "
      "G4:3 C5:3 E5:2 G5:2 E5:2 D5:2 C5:2 "
      "D5:6 B4:2 G4:4 B4:4";
  // The G#4s and G#5s fit the E major chord that ParseChord("E") gives at the end of A2 and B2.
  const std::string melody_a2 =
      "E5:3 A5:3 E5:2 D5:2 C5:2 B4:2 C5:2 "
      "A4:6 -:2 C5:2 D5:2 E5:2 F5:2 "
      "G5:3 F5:3 E5:2 D5:2 E5:2 D5:2 B4:2 "
      "G#4:4 B4:4 E5:6 -:2";
  const std::string melody_b =
      "C6:3 A5:3 F5:2 A5:4 C6:4 "
      "B5:3 G5:3 D5:2 G5:4 B5:4 "
      "A5:3 E5:3 C5:2 E5:2 A5:2 B5:2 C6:2 "
      "A5:12 -:4";
  const std::string melody_b2 =
      "C6:3 A5:3 F5:2 A5:4 C6:4 "
      "D6:3 B5:3 G5:2 B5:4 D6:4 "
      "E6:4 D6:2 C6:2 B5:4 G#5:4 "
      "E5:4 -:4 B4:2 C5:2 D5:2 E5:2";
  const std::string breakdown_bell =
      "F5:4 A5:4 D6:6 -:2 "
      "E5:4 A5:4 C6:6 -:2 "
      "F5:4 A5:4 C6:4 A5:4 "
      "G#5:6 -:2 B5:6 -:2";
  const std::string build_lead =
      "D5:2 F5:2 A5:2 D6:2 C6:2 A5:2 F5:2 A5:2 "
      "C5:2 E5:2 A5:2 C6:2 B5:2 A5:2 E5:2 C5:2 "
      "F5:2 A5:2 C6:2 F6:2 E6:2 C6:2 A5:2 F5:2 "
      "E5:4 G#5:4 B5:4 E6:2 -:2";

  // With empty lead and bell, and the intro backing without pad or arpeggio, only bass and drums
  // play.
  m.patterns.push_back(Section(A, "", "", intro, l));                  // 0 intro: bass and drums
  m.patterns.push_back(Section(A, melody_a, "", opening, l));          // 1 theme
  m.patterns.push_back(Section(A2, melody_a2, "", drive_fill, l));     // 2 theme, to the dominant
  m.patterns.push_back(Section(B, melody_b, "", opening, l));          // 3 chorus
  m.patterns.push_back(Section(B2, melody_b2, "", drive_fill, l));     // 4 chorus, to the dominant
  m.patterns.push_back(Section(D, "", breakdown_bell, breakdown, l));  // 5 breakdown
  m.patterns.push_back(Section(D, build_lead, "", build, l));          // 6 climb
  // At 135 BPM a pattern lasts 64 × 6 × 2.5 / 135 ≈ 7.1 s, so the ten order positions run about 71
  // s.
  m.order = {0, 1, 2, 3, 4, 1, 5, 6, 3, 4};
  return m;
}
