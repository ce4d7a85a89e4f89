// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The songs' instruments, synthesised as 16-bit XM samples: looped
// band-limited waves for the tonal parts and one-shot drums.
#pragma once
#include "xm_writer.h"

XmInstrument LeadInstrument();   // pulse 25 %, sustained
XmInstrument BassInstrument();   // triangle with a little pulse, plucked
XmInstrument PadInstrument();    // two detuned saws, slow attack
XmInstrument PluckInstrument();  // short square blip for arpeggios
XmInstrument BellInstrument();   // sine with an octave partial, decaying
XmInstrument KickInstrument();
XmInstrument SnareInstrument();
XmInstrument HatInstrument();
XmInstrument OpenHatInstrument();
XmInstrument CrashInstrument();
