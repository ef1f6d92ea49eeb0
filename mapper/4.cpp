// Board 4: switchable program and pattern banks, software mirroring and a scanline counter.
#include "mapper/4.h"
#include "mapper/board.h"

namespace ombrix {

// Turns each write to $8000-$FFFF into one of eight registers, records it in Map4_Regs, then
// remaps banks, sets mirroring or passes it to the line counter. Bank writes take two steps: $8000
// stores the target, and $8001 supplies a page that WriteBankData files under it. The Set routines
// rebuild the windows from the stored pages plus the select byte, so they must run after either
// changes. The MapProgram, PatternSlots and Counter routines get their inputs as arguments, so
// boards with their own state can share them.
uint8_t Map4_Regs[8];
uint32_t Map4_Prg0, Map4_Prg1;
uint32_t Map4_Chr01, Map4_Chr23;
uint32_t Map4_Chr4, Map4_Chr5, Map4_Chr6, Map4_Chr7;
uint8_t Map4_IRQ_Enable;
uint8_t Map4_IRQ_Cnt;
uint8_t Map4_IRQ_Latch;
uint8_t Map4_IRQ_Request;
// Set by $C001 on a visible line and also by the counter itself at zero, which is what makes it
// repeat.
uint8_t Map4_IRQ_Present;
uint8_t Map4_IRQ_Present_Vbl;

namespace {

// The order must match the struct's: all six members have the same pointer type, so a swapped pair
// would still compile.
const Map4_Counter kCounter = {&Map4_IRQ_Enable,  &Map4_IRQ_Cnt,     &Map4_IRQ_Latch,
                               &Map4_IRQ_Request, &Map4_IRQ_Present, &Map4_IRQ_Present_Vbl};

void WriteBankData(uint8_t byData) {
    int target = Map4_Regs[0] & MAP4_SELECT_TARGET;
    if (target >= 6) {
        (target == 6 ? Map4_Prg0 : Map4_Prg1) = byData;
        Map4_Set_CPU_Banks();
        return;
    }
    // Without pattern ROM there is nothing to switch: only the record of the write remains.
    if (C8() == 0) return;
    switch (target) {
        // Bit 0 is dropped because Map4_PatternSlots adds 1 for the second half: a write of 5
        // stores 4 and shows pages 4 and 5.
        case 0: Map4_Chr01 = byData & 0xFEu; break;
        case 1: Map4_Chr23 = byData & 0xFEu; break;
        case 2: Map4_Chr4 = byData; break;
        case 3: Map4_Chr5 = byData; break;
        case 4: Map4_Chr6 = byData; break;
        default: Map4_Chr7 = byData; break;
    }
    Map4_Set_PPU_Banks();
}

}  // namespace

// --- Register core ---

void Map4_MapProgram(uint8_t bySelect, uint8_t *prg0, uint8_t *prg1, uint8_t *second_last,
                     uint8_t *last) {
    bool swapped = (bySelect & MAP4_SELECT_PRG_MODE) != 0;
    ROMBANK0 = swapped ? second_last : prg0;
    ROMBANK1 = prg1;
    ROMBANK2 = swapped ? prg0 : second_last;
    // The last page ignores the select byte, so the processor's vectors at $FFFA-$FFFF stay mapped
    // through every switch.
    ROMBANK3 = last;
}

void Map4_PatternSlots(uint8_t bySelect, uint32_t chr01, uint32_t chr23, uint32_t chr4,
                       uint32_t chr5, uint32_t chr6, uint32_t chr7, uint32_t slots[8]) {
    // With bit 7 set, pair is 4 and single is 0: chr01 fills slots 4 and 5, and chr4 goes to slot
    // 0.
    int pair = (bySelect & MAP4_SELECT_CHR_INVERT) ? 4 : 0;  // where the 2 KB banks go
    int single = pair ^ 4;                                   // where the 1 KB banks go
    slots[pair + 0] = chr01;
    slots[pair + 1] = chr01 + 1;
    slots[pair + 2] = chr23;
    slots[pair + 3] = chr23 + 1;
    slots[single + 0] = chr4;
    slots[single + 1] = chr5;
    slots[single + 2] = chr6;
    slots[single + 3] = chr7;
}

void Map4_WriteMirroring(uint8_t byData) {
    if (ROM_FourScr) return;
    Ombrix_Mirroring((byData & 1) ? 0 : 1);
}

bool Map4_CountedLine() { return PPU_Scanline < 240 && (PPU_R1 & PPU_R1_RENDERING) != 0; }

void Map4_CounterWrite(const Map4_Counter &irq, uint16_t wKey, uint8_t byData) {
    switch (wKey) {
        case 0xC000: *irq.IRQ_Latch = byData; break;
        case 0xC001:
            // Outside the visible lines the reload waits for the next frame's first counted
            // line, which then also counts.
            if (PPU_Scanline < 240) {
                *irq.IRQ_Present = 0xFF;
            } else {
                *irq.IRQ_Present_Vbl = 0xFF;
                *irq.IRQ_Present = 0;
            }
            break;
        case 0xE000:
            *irq.IRQ_Request = 0;
            *irq.IRQ_Enable = 0;
            break;
        // Enabling also drops a standing request, but leaves the count and any pending reload
        // alone.
        case 0xE001:
            *irq.IRQ_Enable = 1;
            *irq.IRQ_Request = 0;
            break;
        default: break;
    }
}

// A latch of N gives a request every N + 1 counted lines. With latch 3, a reload on a visible line
// loads 3, the next lines count 2, 1, 0, and the fourth requests. A reload written outside the
// visible lines loads and counts at once, so its first request comes on the third. Latch 0
// requests on every counted line.
void Map4_CounterHSync(const Map4_Counter &irq) {
    if (Map4_CountedLine()) {
        if (*irq.IRQ_Present_Vbl) {
            *irq.IRQ_Cnt = *irq.IRQ_Latch;
            *irq.IRQ_Present_Vbl = 0;
        }
        bool zero;
        if (*irq.IRQ_Present) {
            // The line that applies a reload does not count.
            *irq.IRQ_Present = 0;
            *irq.IRQ_Cnt = *irq.IRQ_Latch;
            zero = *irq.IRQ_Cnt == 0;
        } else if (*irq.IRQ_Cnt == 0) {
            zero = true;
        } else {
            zero = --*irq.IRQ_Cnt == 0;
        }
        if (zero) {
            // A zero reached while disabled leaves no request behind, so enabling later does not
            // raise a missed one.
            if (*irq.IRQ_Enable) *irq.IRQ_Request = 0xFF;
            // Counting goes on whether or not requests are enabled.
            *irq.IRQ_Present = 0xFF;
        }
    }
    // Until acknowledged, the request is made again after every line.
    if (*irq.IRQ_Request) IRQ_State = 0;
}

// --- Board 4 ---

void Map4_Set_CPU_Banks() {
    Map4_MapProgram(Map4_Regs[0], PrgPage8K(Map4_Prg0), PrgPage8K(Map4_Prg1), PrgLastPage8K(1),
                    PrgLastPage8K(0));
}

void Map4_Set_PPU_Banks() {
    // A select write gets here even without pattern ROM, so the RAM is mapped instead of ROM
    // pages.
    if (C8() == 0) {
        Board_ChrRam(0, 8, 0);
        return;
    }
    uint32_t slots[8];
    Map4_PatternSlots(Map4_Regs[0], Map4_Chr01, Map4_Chr23, Map4_Chr4, Map4_Chr5, Map4_Chr6,
                      Map4_Chr7, slots);
    Board_ChrSlots(slots);
}

void Map4_Init() {
    Board_Install(Map4_Init);
    // Cleared before the banks are set, since both Set routines read the swap bits from
    // Map4_Regs[0].
    for (uint8_t &reg : Map4_Regs) reg = 0;
    MapperWrite = Map4_Write;
    MapperHSync = Map4_HSync;

    Map4_Prg0 = 0;
    Map4_Prg1 = 1;
    Map4_Set_CPU_Banks();

    Map4_Chr01 = Map4_Chr23 = Map4_Chr4 = Map4_Chr5 = Map4_Chr6 = Map4_Chr7 = 0;
    if (C8() != 0) {
        // With the select byte 0, these values show pages 0-7 in slots 0-7.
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
    BOARD_STATE(Map4_Regs);
    BOARD_STATE(Map4_Prg0);
    BOARD_STATE(Map4_Prg1);
    BOARD_STATE(Map4_Chr01);
    BOARD_STATE(Map4_Chr23);
    BOARD_STATE(Map4_Chr4);
    BOARD_STATE(Map4_Chr5);
    BOARD_STATE(Map4_Chr6);
    BOARD_STATE(Map4_Chr7);
    BOARD_STATE(Map4_IRQ_Enable);
    BOARD_STATE(Map4_IRQ_Cnt);
    BOARD_STATE(Map4_IRQ_Latch);
    BOARD_STATE(Map4_IRQ_Request);
    BOARD_STATE(Map4_IRQ_Present);
    BOARD_STATE(Map4_IRQ_Present_Vbl);
}

void Map4_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Map4_RegisterKey(wAddr);
    // The index comes from address bits 14, 13 and 0: $C001 gives 4 | 1 = 5. Storing first lets
    // the cases below see the new select byte.
    Map4_Regs[((key >> 12) & 6) | (key & 1)] = byData;
    switch (key) {
        case 0x8000:
            // Bits 7 and 6 rearrange pages already chosen, so both maps are rebuilt without
            // waiting for a $8001 write.
            Map4_Set_PPU_Banks();
            Map4_Set_CPU_Banks();
            break;
        case 0x8001: WriteBankData(byData); break;
        case 0xA000: Map4_WriteMirroring(byData); break;
        case 0xA001: break;  // $6000-$7FFF stays plain RAM whatever the game asks for
        default: Map4_CounterWrite(kCounter, key, byData); break;
    }
}

void Map4_HSync() { Map4_CounterHSync(kCounter); }

}  // namespace ombrix
