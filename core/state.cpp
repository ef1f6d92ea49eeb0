// Storage of the console state shared by every subsystem, and the ranges a state may give it.
#include "core/state.h"

namespace ombrix {

Console_State Console;
Cartridge_Image Cart;

uint8_t ChrBuf[0x8000];
uint16_t WorkFrame[NES_DISP_WIDTH * NES_DISP_HEIGHT];

namespace {

using S = Console_State;
// The bank pointers reach a whole page of their memory; the controllers' read positions run
// 0-23; nothing in the program changes FrameSkip from the 0 the reset gives (the hosts draw
// every frame), so a state can hold nothing else, nor a position in a longer cycle.
constexpr StateField kFields[] = {
    STATE_MEMORY(S, RAM, "RAM"),
    STATE_MEMORY(S, SRAM, "SRAM"),
    STATE_MEMORY(S, PPURAM, "PPURAM"),
    STATE_VALUE(S, SPRRAM, "SPRRAM", 0, 255),
    STATE_PALETTE(S, PalTable, "PalTable"),
    STATE_POINTER(S, SRAMBANK, "SRAMBANK", 0x2000),
    STATE_POINTER(S, ROMBANK0, "ROMBANK0", 0x2000),
    STATE_POINTER(S, ROMBANK1, "ROMBANK1", 0x2000),
    STATE_POINTER(S, ROMBANK2, "ROMBANK2", 0x2000),
    STATE_POINTER(S, ROMBANK3, "ROMBANK3", 0x2000),
    STATE_POINTER(S, PPUBANK, "PPUBANK", 0x400),
    STATE_VALUE(S, PAD1_Latch, "PAD1_Latch", 0, UINT32_MAX),
    STATE_VALUE(S, PAD2_Latch, "PAD2_Latch", 0, UINT32_MAX),
    STATE_VALUE(S, PAD_System, "PAD_System", 0, UINT32_MAX),
    STATE_VALUE(S, PAD1_Bit, "PAD1_Bit", 0, 23),
    STATE_VALUE(S, PAD2_Bit, "PAD2_Bit", 0, 23),
    STATE_VALUE(S, FrameSkip, "FrameSkip", 0, 0),
    STATE_VALUE(S, FrameCnt, "FrameCnt", 0, 0),
    STATE_VALUE(S, ChrBufUpdate, "ChrBufUpdate", 0, 255),
    STATE_VALUE(S, byVramWriteEnable, "byVramWriteEnable", 0, 1),
    STATE_VALUE(S, Pad, "Console_Pad", 0, 0),
};
STATE_TABLE_COVERS(S, kFields);

}  // namespace

const StateStruct Console_Struct = STATE_STRUCT(Console, kFields, nullptr);

}  // namespace ombrix
