// The sound unit's constant tables: waveforms, length-counter loads and channel periods.
#include "sound/apu.h"

namespace ombrix {

#define APU_HIGH4 17, 17, 17, 17
#define APU_LOW4 0, 0, 0, 0

const uint8_t pulse_25[32] = {APU_HIGH4, APU_HIGH4, APU_LOW4, APU_LOW4,
                              APU_LOW4,  APU_LOW4,  APU_LOW4, APU_LOW4};
const uint8_t pulse_50[32] = {APU_HIGH4, APU_HIGH4, APU_HIGH4, APU_HIGH4,
                              APU_LOW4,  APU_LOW4,  APU_LOW4,  APU_LOW4};
const uint8_t pulse_75[32] = {APU_HIGH4, APU_HIGH4, APU_HIGH4, APU_HIGH4,
                              APU_HIGH4, APU_HIGH4, APU_LOW4,  APU_LOW4};
const uint8_t pulse_87[32] = {APU_HIGH4, APU_HIGH4, APU_HIGH4, APU_HIGH4,
                              APU_HIGH4, APU_HIGH4, APU_HIGH4, APU_LOW4};

#undef APU_HIGH4
#undef APU_LOW4

// Indexed by bits 6-7 of register a.
const uint8_t *const pulse_waves[4] = {pulse_87, pulse_75, pulse_50, pulse_25};

const uint8_t triangle_50[32] = {
    0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0,
    0xFF, 0xEF, 0xDF, 0xCF, 0xBF, 0xAF, 0x9F, 0x8F, 0x7F, 0x6F, 0x5F, 0x4F, 0x3F, 0x2F, 0x1F, 0x0F,
};

// Length-counter loads, indexed by bits 3-7 of register d.
const uint8_t ApuAtl[32] = {
    5, 127, 10, 1, 19, 2,  40, 3,  80, 4,  30, 5,  7, 6,  13, 7,
    6, 8,   12, 9, 24, 10, 48, 11, 96, 12, 36, 13, 8, 14, 16, 15,
};

// The highest pulse period each sweep shift (bits 0-2 of register b) lets through.
const uint16_t ApuFreqLimit[8] = {1023, 1365, 1638, 1820, 1927, 1985, 2016, 2032};

const uint32_t ApuNoiseFreq[16] = {4,   8,   16,  32,  64,  96,   128,  160,
                                   202, 254, 380, 508, 762, 1016, 2034, 4068};

// Processor cycles per sample-channel bit, indexed by bits 0-3 of its register 0.
const uint32_t ApuDpcmCycles[16] = {428, 380, 340, 320, 286, 254, 226, 214,
                                    190, 160, 142, 128, 106, 85,  72,  54};

}  // namespace ombrix
