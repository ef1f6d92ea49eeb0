// The processor's address space: I/O registers, controller ports, cartridge RAM and hooks.
#include "cpu/bus.h"
#include <cstring>
#include "core/host.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

namespace ombrix {

// Reading $4015 reports which channels still count and hands over the frame interrupt flag.
static uint8_t ReadSoundStatus() {
    uint8_t v = FrameIRQ_Flag;
    if (ApuC1Atl) v |= 0x01;
    if (ApuC2Atl) v |= 0x02;
    if ((ApuC3a & 0x80) ? ApuC3Llc != 0 : ApuC3Atl != 0) v |= 0x04;
    if (ApuC4Atl) v |= 0x08;
    // The read acknowledges the frame interrupt: a request not yet taken goes with the flag.
    FrameIRQ_Flag &= static_cast<uint8_t>(~0x40);
    FrameIRQ_Request = 0;
    return v;
}

// One serial bit per read, bits 0-23 of the latch and round again; 0x40 is the open bus of
// the upper data lines. A position outside 0-23 (only reachable by storing one) reads as 0.
static uint8_t ReadPad(uint32_t latch, uint32_t &bit) {
    uint8_t v = static_cast<uint8_t>((bit < 24 ? (latch >> bit) & 1 : 0) | 0x40);
    bit = bit >= 23 ? 0 : bit + 1;
    return v;
}

uint8_t K6502_ReadIO(uint16_t wAddr) {
    switch (wAddr & 0xE000) {
        case 0x2000: return PPU_ReadRegister(wAddr);
        case 0x4000:
            switch (wAddr) {
                case 0x4014: return 0x14;
                case 0x4015: return ReadSoundStatus();
                case 0x4016: Ombrix_PadRead(); return ReadPad(PAD1_Latch, PAD1_Bit);
                case 0x4017: Ombrix_PadRead(); return ReadPad(PAD2_Latch, PAD2_Bit);
                default: return MapperReadApu(wAddr);
            }
        case 0x6000: return K6502_CartridgeRamByte(wAddr);
        default:
            // RAM and the program windows are decoded in line; kept total all the same.
            return K6502_Read(wAddr);
    }
}

// The 256-byte page v of the address space, taken straight from memory so the copy has no
// read side effects; the register pages $2000-$5FFF give nothing.
static const uint8_t *DmaSource(uint8_t v) {
    uint32_t offset = (v & 0x1Fu) * 0x100u;
    switch (v >> 5) {
        case 0: return RAM + (v & 7u) * 0x100u;
        case 3: return SRAM + offset;
        case 4: return ROMBANK0 + offset;
        case 5: return ROMBANK1 + offset;
        case 6: return ROMBANK2 + offset;
        case 7: return ROMBANK3 + offset;
        default: return nullptr;
    }
}

static void SpriteDma(uint8_t v) {
    const uint8_t *source = DmaSource(v);
    if (source) std::memcpy(SPRRAM, source, sizeof SPRRAM);
}

// $4000-$4017; the value is kept in APU_Reg after its effect, so $4016 can still see the
// previous strobe.
static void WriteRegister(uint16_t wAddr, uint8_t byData) {
    uint8_t i = wAddr & 0x1F;
    if (i < 0x14) {
        if (!APU_Mute) pAPUSoundRegs[i](wAddr, byData);
    } else if (i == 0x14) {
        SpriteDma(byData);
    } else if (i == 0x15) {
        ApuWriteControl(wAddr, byData);
    } else if (i == 0x16) {
        MapperApu(wAddr, byData);
        if (!(APU_Reg[0x16] & 1) && (byData & 1)) PAD1_Bit = PAD2_Bit = 0;
    } else {
        FrameStep = 0;
        FrameIRQ_Enable = (byData & 0xC0) ? 0 : 1;
        // Disabling the frame interrupt withdraws a request the processor has not taken yet,
        // and its flag with it: a program polling $4015 would otherwise see an interrupt
        // that can never come.
        if (byData & 0x40) {
            FrameIRQ_Request = 0;
            FrameIRQ_Flag &= static_cast<uint8_t>(~0x40);
        }
    }
    APU_Reg[i] = byData;
}

void K6502_WriteIO(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xE000) {
        case 0x0000: RAM[wAddr & 0x07FF] = byData; break;
        case 0x2000: PPU_WriteRegister(wAddr, byData); break;
        case 0x4000:
            if (wAddr < 0x4018)
                WriteRegister(wAddr, byData);
            else
                MapperApu(wAddr, byData);
            break;
        case 0x6000:
            // Battery RAM belongs to the cartridge alone; without it the board may be listening.
            SRAM[wAddr & 0x1FFF] = byData;
            if (!ROM_SRAM) MapperSram(wAddr, byData);
            break;
        default: MapperWrite(wAddr, byData); break;
    }
}

}  // namespace ombrix
