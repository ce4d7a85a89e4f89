// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xm_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// Collects the file in b, with every multi-byte field written low byte first as XM needs.
class Out {
 public:
  void U8(int v) { b.push_back(static_cast<uint8_t>(v)); }
  void U16(int v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    U16(static_cast<int>(v & 0xFFFF));
    U16(static_cast<int>(v >> 16));
  }
  // Fixed-width text: s is cut to width and padded with zero bytes, so a name that fills the width
  // has no terminator.
  void Text(const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) U8(i < s.size() ? s[i] : 0);
  }
  void Zeros(size_t n) { b.insert(b.end(), n, 0); }
  std::vector<uint8_t> b;
};

// Each cell becomes a flag byte with the high bit set and one bit per nonzero field, followed only
// by those fields, so an empty cell costs one byte and a field of value 0 is the same as an absent
// one.
std::vector<uint8_t> PackPattern(const XmPattern& p) {
  Out o;
  for (const XmCell& c : p.cells) {
    int flags = 0x80;
    if (c.note) flags |= 1;
    if (c.instrument) flags |= 2;
    if (c.volume) flags |= 4;
    if (c.effect) flags |= 8;
    if (c.param) flags |= 16;
    o.U8(flags);
    if (c.note) o.U8(c.note);
    if (c.instrument) o.U8(c.instrument);
    if (c.volume) o.U8(c.volume);
    if (c.effect) o.U8(c.effect);
    if (c.param) o.U8(c.param);
  }
  return o.b;
}

void WriteInstrument(Out& o, const XmInstrument& in) {
  o.U32(263);
  o.Text(in.name, 22);
  o.U8(0);
  o.U16(1);     // one sample
  o.U32(40);    // sample header size
  o.Zeros(96);  // every note plays sample 0
  // Points past the twelfth are dropped; the unused slots of the 12-point table are written as
  // zeros.
  const size_t points = std::min<size_t>(in.volume_envelope.size(), 12);
  for (size_t i = 0; i < 12; ++i) {
    o.U16(i < points ? in.volume_envelope[i].tick : 0);
    o.U16(i < points ? in.volume_envelope[i].value : 0);
  }
  o.Zeros(48);  // panning envelope
  o.U8(static_cast<int>(points));
  o.U8(0);
  o.U8(std::max(in.sustain_point, 0));
  o.U8(0);  // volume loop start
  o.U8(0);  // volume loop end
  o.U8(0);
  o.U8(0);
  o.U8(0);
  // Envelope type bit 1 turns the volume envelope on and bit 2 adds sustain, set only when there
  // are points and sustain_point is not -1.
  int vol_type = points > 0 ? 1 : 0;
  if (points > 0 && in.sustain_point >= 0) vol_type |= 2;
  o.U8(vol_type);
  o.U8(0);     // panning envelope off
  o.Zeros(4);  // vibrato
  o.U16(in.fadeout);
  o.Zeros(22);  // reserved, up to 263 bytes

  const XmSample& s = in.sample;
  const bool loops = s.loop_length > 0;
  // Length and loop bounds are in bytes, two per 16-bit sample.
  o.U32(static_cast<uint32_t>(s.data.size() * 2));
  o.U32(static_cast<uint32_t>(loops ? s.loop_start * 2 : 0));
  o.U32(static_cast<uint32_t>(loops ? s.loop_length * 2 : 0));
  o.U8(std::clamp(s.volume, 0, 64));
  o.U8(static_cast<uint8_t>(static_cast<int8_t>(std::clamp(s.finetune, -128, 127))));
  o.U8((loops ? 1 : 0) | 0x10);  // forward loop, 16-bit
  o.U8(std::clamp(s.panning, 0, 255));
  o.U8(static_cast<uint8_t>(static_cast<int8_t>(s.relative_note)));
  o.U8(0);
  o.Text(in.name, 22);
  int16_t previous = 0;
  // Samples are stored as differences from the previous value, starting from 0: data 100, 90 is
  // written as 100 and -10 (0xFFF6), the subtraction wrapping in 16 bits.
  for (int16_t v : s.data) {
    o.U16(static_cast<uint16_t>(v - previous));
    previous = v;
  }
}

}  // namespace

void XmSample::TuneToRate(double rate_at_c4) {
  // C-4 with relative note 0 plays at 8363 Hz, so the ratio to that rate in semitones splits into
  // a whole note and 1/128 steps: 44100 Hz gives 28.78 semitones, relative_note 29 and finetune
  // -28.
  const double semitones = 12.0 * std::log2(rate_at_c4 / 8363.0);
  relative_note = static_cast<int>(std::lround(semitones));
  finetune = static_cast<int>(std::lround((semitones - relative_note) * 128.0));
}

std::vector<uint8_t> XmBytes(const XmModule& m) {
  Out o;
  o.Text("Extended Module: ", 17);
  o.Text(m.name, 20);
  o.U8(0x1A);
  o.Text("morv sound gen", 20);
  o.U16(0x0104);
  // Header size from this field on: eight 16-bit fields and the 256-byte order table make 276 with
  // the field itself.
  o.U32(276);
  o.U16(static_cast<int>(m.order.size()));
  o.U16(m.restart);
  o.U16(m.channels);
  o.U16(static_cast<int>(m.patterns.size()));
  o.U16(static_cast<int>(m.instruments.size()));
  o.U16(1);  // linear frequency table
  o.U16(m.speed);
  o.U16(m.bpm);
  // The order table is always 256 bytes, unused entries zero.
  for (size_t i = 0; i < 256; ++i) o.U8(i < m.order.size() ? m.order[i] : 0);
  for (const XmPattern& p : m.patterns) {
    const std::vector<uint8_t> packed = PackPattern(p);
    // Pattern header: its length 9, packing type 0, the row count and the packed size, then the
    // packed cells.
    o.U32(9);
    o.U8(0);
    o.U16(p.rows);
    o.U16(static_cast<int>(packed.size()));
    o.b.insert(o.b.end(), packed.begin(), packed.end());
  }
  // Instruments follow all patterns in module order, so a cell's 1-based instrument number indexes
  // m.instruments.
  for (const XmInstrument& in : m.instruments) WriteInstrument(o, in);
  return o.b;
}

bool WriteXm(const std::string& path, const XmModule& module) {
  const std::vector<uint8_t> bytes = XmBytes(module);
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}
