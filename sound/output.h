// The output stage of both hosts: the mix without its offset, centred on the 8-bit midpoint.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/statefields.h"

namespace ombrix {

// The console's output filter: a first-order high-pass of about 90 Hz. The five channels
// rest at 0 and swing upwards only; without this the stream would sit on the negative rail.
constexpr double OUTPUT_HIGHPASS_HZ = 90.0;
// Unsigned 8-bit silence.
constexpr uint8_t OUTPUT_MIDPOINT = 128;

// Filter state, Q16 fixed point so that both hosts give the same bytes on every machine. Saved
// in a state, so a resumed stream sounds as the straight one from its first sample.
struct Output_Filter {
    int64_t LastIn;  // the last mix taken in
    int64_t Level;   // the last output, before centring
    bool Primed;     // a sample has been taken since the reset
    uint8_t Pad[7];  // always 0: the struct is saved byte for byte
};
extern Output_Filter OutputFilter;
inline int64_t &Output_LastIn = OutputFilter.LastIn;
inline int64_t &Output_Level = OutputFilter.Level;
inline bool &Output_Primed = OutputFilter.Primed;

// The filter's entry in the state list. A state made before the filter was saved (format 1,
// and format 2 without this struct) loads with the filter reset: that stream starts afresh.
extern const StateStruct Output_Struct;

// Needs nothing; the next sample starts a fresh stream (taken as its resting level, so a
// channel that starts out held at some level does not thump).
void Output_Reset();
// Needs a mix of the five channels (ApuMix); returns the sample to play, 128 at rest.
uint8_t Output_Sample(uint8_t mix);
// Needs `count` mixes; writes to out the samples that as many calls of Output_Sample give.
void Output_Samples(const uint8_t *mix, uint8_t *out, size_t count);

}  // namespace ombrix
