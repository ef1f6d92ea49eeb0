// Board 4, the scanline-counter board: its state, its routines, and the register core and
// counter that the boards built like it reuse with their own state.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map4_Regs[8];  // last value of each register; [0] is the bank select
extern uint32_t Map4_Prg0, Map4_Prg1;
extern uint32_t Map4_Chr01, Map4_Chr23;  // first page of each 2 KB bank, always even
extern uint32_t Map4_Chr4, Map4_Chr5, Map4_Chr6, Map4_Chr7;
extern uint8_t Map4_IRQ_Enable;
extern uint8_t Map4_IRQ_Cnt;
extern uint8_t Map4_IRQ_Latch;
extern uint8_t Map4_IRQ_Request;      // 0xFF until $E000 or $E001 acknowledges it
extern uint8_t Map4_IRQ_Present;      // 0xFF: reload from the latch on the next counted line
extern uint8_t Map4_IRQ_Present_Vbl;  // 0xFF: a reload written outside the visible lines

void Map4_Init();
void Map4_Write(uint16_t wAddr, uint8_t byData);
void Map4_HSync();
void Map4_Set_CPU_Banks();
void Map4_Set_PPU_Banks();

// --- The register core, for every board laid out like this one. ---

// Bank-select bits.
constexpr uint8_t MAP4_SELECT_TARGET = 0x07;
constexpr uint8_t MAP4_SELECT_PRG_MODE = 0x40;  // first program bank at $C000
constexpr uint8_t MAP4_SELECT_CHR_INVERT = 0x80;

// The register a write reaches: each answers in its whole 8 KB range with the same A0.
inline uint16_t Map4_RegisterKey(uint16_t wAddr) { return static_cast<uint16_t>(wAddr & 0xE001); }

// Fills the program windows from the two switchable pages and the two fixed ones; bank-select
// bit 6 trades the first switchable page and the fixed second-last page.
void Map4_MapProgram(uint8_t bySelect, uint8_t *prg0, uint8_t *prg1, uint8_t *second_last,
                     uint8_t *last);

// The pattern page each 1 KB slot shows, from the two 2 KB banks (first page given) and the
// four 1 KB banks; bank-select bit 7 swaps the two halves of the pattern space.
void Map4_PatternSlots(uint8_t bySelect, uint32_t chr01, uint32_t chr23, uint32_t chr4,
                       uint32_t chr5, uint32_t chr6, uint32_t chr7, uint32_t slots[8]);

// The mirroring register: bit 0 clear vertical, set horizontal; a four-screen cartridge
// keeps its four screens.
void Map4_WriteMirroring(uint8_t byData);

// A line the counter sees: visible, with background or sprites shown.
bool Map4_CountedLine();

// The counter with reload flags and a request held until acknowledged, over one board's bytes.
struct Map4_Counter {
    uint8_t *IRQ_Enable;
    uint8_t *IRQ_Cnt;
    uint8_t *IRQ_Latch;
    uint8_t *IRQ_Request;
    uint8_t *IRQ_Present;
    uint8_t *IRQ_Present_Vbl;
};

// The writes to $C000 (latch), $C001 (reload), $E000 (disable) and $E001 (enable), by key.
void Map4_CounterWrite(const Map4_Counter &irq, uint16_t wKey, uint8_t byData);
// One call per scanline; asks for the interrupt on every line while the request stands.
void Map4_CounterHSync(const Map4_Counter &irq);

}  // namespace ombrix
