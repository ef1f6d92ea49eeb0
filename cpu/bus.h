// The processor's address space: RAM, picture-unit and sound registers, controllers, cartridge.
#pragma once
#include <cstdint>
#include "core/cheats.h"
#include "core/state.h"
#include "sound/apu.h"

// The memory helpers of the instruction loop must be expanded in it whatever the compiler's
// size heuristics say, so the registers it keeps in locals never have to live in memory.
#if defined(__GNUC__)
#define K6502_ALWAYS_INLINE __attribute__((always_inline))
#else
#define K6502_ALWAYS_INLINE
#endif

namespace ombrix {

// The regions that need a decision or a hook: $2000-$7FFF for reads, $2000-$FFFF for writes.
uint8_t K6502_ReadIO(uint16_t wAddr);
void K6502_WriteIO(uint16_t wAddr, uint8_t byData);

// A Game Genie code stands between the processor and the program ROM; with none active this is
// one test of a word that stays zero, so the branch is always predicted.
K6502_ALWAYS_INLINE inline uint8_t K6502_RomByte(uint16_t wAddr, uint8_t byData) {
    return __builtin_expect(Cheats_Pages != 0, 0) ? Cheats_Apply(wAddr, byData) : byData;
}

// Work RAM and the program windows are plain loads, expanded in line wherever the processor
// reads; only the other regions leave through a call. The interpreter passes a hook that runs
// just before such a call, so whatever the call reaches sees its registers and cycle count.
template <class BeforeCall>
K6502_ALWAYS_INLINE inline uint8_t K6502_ReadAt(uint16_t wAddr, BeforeCall before_call) {
    switch (wAddr & 0xE000) {
        case 0x0000: return RAM[wAddr & 0x07FF];
        case 0x8000: return K6502_RomByte(wAddr, ROMBANK0[wAddr & 0x1FFF]);
        case 0xA000: return K6502_RomByte(wAddr, ROMBANK1[wAddr & 0x1FFF]);
        case 0xC000: return K6502_RomByte(wAddr, ROMBANK2[wAddr & 0x1FFF]);
        case 0xE000: return K6502_RomByte(wAddr, ROMBANK3[wAddr & 0x1FFF]);
        default: before_call(); return K6502_ReadIO(wAddr);
    }
}

template <class BeforeCall>
K6502_ALWAYS_INLINE inline void K6502_WriteAt(uint16_t wAddr, uint8_t byData,
                                              BeforeCall before_call) {
    if (wAddr < 0x2000) {
        RAM[wAddr & 0x07FF] = byData;
    } else {
        before_call();
        K6502_WriteIO(wAddr, byData);
    }
}

// Cartridge RAM at $6000-$7FFF as the processor reads it: battery RAM, else whatever the board
// puts there. No side effect and no hook, so the interpreter reads it in line.
inline uint8_t K6502_CartridgeRamByte(uint16_t wAddr) {
    return (ROM_SRAM ? SRAM : SRAMBANK)[wAddr & 0x1FFF];
}

// The program window of $8000-$FFFF that holds wAddr.
inline const uint8_t *K6502_RomWindow(uint16_t wAddr) {
    return wAddr < 0xC000 ? (wAddr < 0xA000 ? ROMBANK0 : ROMBANK1)
                          : (wAddr < 0xE000 ? ROMBANK2 : ROMBANK3);
}

inline uint8_t K6502_Read(uint16_t wAddr) {
    return K6502_ReadAt(wAddr, [] {});
}
inline void K6502_Write(uint16_t wAddr, uint8_t byData) {
    K6502_WriteAt(wAddr, byData, [] {});
}

}  // namespace ombrix
