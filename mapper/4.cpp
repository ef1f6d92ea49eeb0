// Board 4: switchable program and pattern banks, software mirroring and a scanline counter.
#include "mapper/4.h"
#include <cstddef>
#include <cstring>

namespace ombrix {

Map4_State Map4;

static constexpr StateField Map4_Fields[] = {
    STATE_VALUE(Map4_State, Prg0, "Map4_Prg0", 0, 255),
    STATE_VALUE(Map4_State, Prg1, "Map4_Prg1", 0, 255),
    STATE_VALUE(Map4_State, Chr01, "Map4_Chr01", 0, 254),
    STATE_VALUE(Map4_State, Chr23, "Map4_Chr23", 0, 254),
    STATE_VALUE(Map4_State, Chr4, "Map4_Chr4", 0, 255),
    STATE_VALUE(Map4_State, Chr5, "Map4_Chr5", 0, 255),
    STATE_VALUE(Map4_State, Chr6, "Map4_Chr6", 0, 255),
    STATE_VALUE(Map4_State, Chr7, "Map4_Chr7", 0, 255),
    STATE_VALUE(Map4_State, Regs, "Map4_Regs", 0, 255),
    STATE_VALUE(Map4_State, Irq.Enable, "Map4_IRQ_Enable", 0, 1),
    STATE_VALUE(Map4_State, Irq.Cnt, "Map4_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map4_State, Irq.Latch, "Map4_IRQ_Latch", 0, 255),
    STATE_VALUE(Map4_State, Irq.Request, "Map4_IRQ_Request", 0, 255),
    STATE_VALUE(Map4_State, Irq.Present, "Map4_IRQ_Present", 0, 255),
    STATE_VALUE(Map4_State, Irq.Present_Vbl, "Map4_IRQ_Present_Vbl", 0, 255),
    STATE_VALUE(Map4_State, Pad, "Map4_Pad", 0, 0),
};

namespace {

void WriteBankData(uint8_t byData) {
    int target = Map4_Regs[0] & MMC3LIKE_SELECT_TARGET;
    if (target >= 6) {
        (target == 6 ? Map4_Prg0 : Map4_Prg1) = byData;
        Map4_Set_CPU_Banks();
        return;
    }
    // Without pattern ROM there is nothing to switch: only the record of the write remains.
    if (C8() == 0) return;
    // Only the slots of the register written move (one or two of them): games switch banks
    // thousands of times a frame, and the other slots already show what their registers say.
    const int pair = (Map4_Regs[0] & MMC3LIKE_SELECT_CHR_INVERT) ? 4 : 0;
    const int single = pair ^ 4;
    switch (target) {
        case 0: Board_Chr(pair, 2, Map4_Chr01 = byData & 0xFEu); break;
        case 1: Board_Chr(pair + 2, 2, Map4_Chr23 = byData & 0xFEu); break;
        case 2: Board_Chr(single, 1, Map4_Chr4 = byData); break;
        case 3: Board_Chr(single + 1, 1, Map4_Chr5 = byData); break;
        case 4: Board_Chr(single + 2, 1, Map4_Chr6 = byData); break;
        default: Board_Chr(single + 3, 1, Map4_Chr7 = byData); break;
    }
}

// A pattern-bank store ($8001 under targets 0-5) sets the register and its slots from the
// value alone and reads nothing else, so of a run of them only the last is seen: they may wait
// (Mapper_PostWrites). A program-bank store moves the code the processor runs: it may not.
uint32_t PostedKey() {
    return (Map4_Regs[0] & MMC3LIKE_SELECT_TARGET) < 6 ? 0x8001u : MAPPER_POST_NONE;
}

}  // namespace

void Map4_Set_CPU_Banks() { Mmc3like_MapProgramLast(Map4_Regs[0], Map4_Prg0, Map4_Prg1); }

void Map4_Set_PPU_Banks() {
    if (C8() == 0) {
        Board_ChrRam(0, 8, 0);
        return;
    }
    uint32_t slots[8];
    Mmc3like_PatternSlots(Map4_Regs[0], Map4_Chr01, Map4_Chr23, Map4_Chr4, Map4_Chr5, Map4_Chr6,
                          Map4_Chr7, slots);
    Board_ChrSlots(slots);
}

void Map4_Init() {
    Board_Install(Map4_Init);
    for (uint8_t &reg : Map4_Regs) reg = 0;
    MapperWrite = Map4_Write;
    MapperHSync = Map4_HSync;
    Mapper_PostWrites(PostedKey, 0xE001);

    Map4_Prg0 = 0;
    Map4_Prg1 = 1;
    Map4_Set_CPU_Banks();

    Map4_Chr01 = Map4_Chr23 = Map4_Chr4 = Map4_Chr5 = Map4_Chr6 = Map4_Chr7 = 0;
    if (C8() != 0) {
        Map4_Chr01 = 0;
        Map4_Chr23 = 2;
        Map4_Chr4 = 4;
        Map4_Chr5 = 5;
        Map4_Chr6 = 6;
        Map4_Chr7 = 7;
        Map4_Set_PPU_Banks();
    }

    Map4_IRQ_Enable = Map4_IRQ_Cnt = Map4_IRQ_Latch = 0;
    Map4_IRQ_Request = Map4_IRQ_Present = Map4_IRQ_Present_Vbl = 0;
    BOARD_STRUCT(Map4, Map4_Fields);
}

static_assert(offsetof(Map4_State, Chr7) == offsetof(Map4_State, Chr4) + 3 * sizeof(uint32_t));

// A pattern bank switch onto read-only pattern ROM, the write games make thousands of times a
// frame, without the general path's calls: returns false for everything else (a program bank,
// pattern RAM, a marked page or writable pattern ROM), which the general path then makes.
static inline bool SwitchPatternBank(uint8_t byData) {
    const unsigned target = Map4_Regs[0] & MMC3LIKE_SELECT_TARGET;
    if (target >= 6 || !Board_PatternRomCurrent()) return false;
    Map4_Regs[1] = byData;
    const int pair = (Map4_Regs[0] & MMC3LIKE_SELECT_CHR_INVERT) ? 4 : 0;
    if (target < 2) {
        const uint32_t first = byData & 0xFEu;
        (target == 0 ? Map4_Chr01 : Map4_Chr23) = first;
        const int slot = pair + 2 * static_cast<int>(target);
        Board_ShowRomPage(slot, Board_RomPage1K(first));
        Board_ShowRomPage(slot + 1, Board_RomPage1K(first + 1));
    } else {
        // Chr4-Chr7 lie one after another (checked below), so the register is found by offset.
        const size_t at = offsetof(Map4_State, Chr4) + (target - 2) * sizeof(uint32_t);
        const uint32_t value = byData;
        std::memcpy(reinterpret_cast<uint8_t *>(&Map4) + at, &value, sizeof value);
        Board_ShowRomPage((pair ^ 4) + static_cast<int>(target) - 2, Board_RomPage1K(byData));
    }
    return true;
}

// Every register write the fast path leaves. Kept out of line so that the fast path saves
// no registers for this one's calls.
[[gnu::noinline]] static void WriteRegister(uint16_t key, uint8_t byData) {
    Map4_Regs[((key >> 12) & 6) | (key & 1)] = byData;
    switch (key) {
        case 0x8000:
            Map4_Set_PPU_Banks();
            Map4_Set_CPU_Banks();
            MapperPostNow = PostedKey();
            break;
        case 0x8001: WriteBankData(byData); break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xA001: break;  // $6000-$7FFF stays plain RAM whatever the game asks for
        default: Mmc3like_CounterWrite(Map4.Irq, key, byData); break;
    }
}

void Map4_Write(uint16_t wAddr, uint8_t byData) {
    const uint16_t key = Mmc3like_RegisterKey(wAddr);
    if (key == 0x8001 && SwitchPatternBank(byData)) return;
    WriteRegister(key, byData);
}

void Map4_HSync() { Mmc3like_CounterHSync(Map4.Irq); }

}  // namespace ombrix
