// The library's host: what its hooks keep between frames, shared with the Console.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "lib/ombrix.h"

namespace ombrix::lib {

struct LibHost {
    uint8_t pad1 = 0, pad2 = 0;  // the buttons the next controller read returns
    uint32_t pad_reads = 0;      // controller port reads in the frame being run
    bool sound = false;
    std::vector<uint8_t> samples;  // of the current Run
    // The two last drawn frames as the renderer left them (host pixel values), `last` the
    // newer; their colour numbers are made only when asked for.
    uint16_t raw[2][FRAME_PIXELS] = {};
    uint8_t frames[2][FRAME_PIXELS] = {};
    bool converted[2] = {};
    int last = 0;
    uint64_t frame_count = 0, lag_frames = 0;
    std::string message;  // what the core said through Ombrix_MessageBox
};

extern LibHost Host;

// The colour number of each low byte of a host pixel value (FRAME_BLANK where none).
extern uint8_t ColourOfPixel[256];
// Frame i (0 or 1) of Host as colour numbers, made on first use.
const uint8_t *LibHost_Colours(int i);

// Back to the state of a console just opened.
void LibHost_Reset();

// The console's whole state as bytes and back: the one place that chooses how a snapshot is
// made. False with the core's message when the core refuses.
bool LibState_Save(std::vector<uint8_t> &out);
bool LibState_Load(const uint8_t *data, size_t size);

}  // namespace ombrix::lib
