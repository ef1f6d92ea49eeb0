// Board 4, the scanline-counter board: its state and its routines.
#pragma once
#include <cstdint>
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map4_State {
    uint32_t Prg0, Prg1;              // program pages of bank registers 6 and 7, as written
    uint32_t Chr01, Chr23;            // first page of each 2 KB bank, always even
    uint32_t Chr4, Chr5, Chr6, Chr7;  // pages of the four 1 KB banks
    uint8_t Regs[8];                  // last value of each register; [0] is the bank select
    Mmc3like_Counter Irq;             // the scanline counter
    uint8_t Pad[2];                   // unused: no hidden padding
};
extern Map4_State Map4;
inline auto &Map4_Regs = Map4.Regs;
inline uint32_t &Map4_Prg0 = Map4.Prg0;
inline uint32_t &Map4_Prg1 = Map4.Prg1;
inline uint32_t &Map4_Chr01 = Map4.Chr01;
inline uint32_t &Map4_Chr23 = Map4.Chr23;
inline uint32_t &Map4_Chr4 = Map4.Chr4;
inline uint32_t &Map4_Chr5 = Map4.Chr5;
inline uint32_t &Map4_Chr6 = Map4.Chr6;
inline uint32_t &Map4_Chr7 = Map4.Chr7;
inline uint8_t &Map4_IRQ_Enable = Map4.Irq.Enable;
inline uint8_t &Map4_IRQ_Cnt = Map4.Irq.Cnt;
inline uint8_t &Map4_IRQ_Latch = Map4.Irq.Latch;
inline uint8_t &Map4_IRQ_Request = Map4.Irq.Request;
inline uint8_t &Map4_IRQ_Present = Map4.Irq.Present;
inline uint8_t &Map4_IRQ_Present_Vbl = Map4.Irq.Present_Vbl;

// Power-on state and hooks; needs the image loaded.
void Map4_Init();
// The cartridge-write hook ($8000-$FFFF).
void Map4_Write(uint16_t wAddr, uint8_t byData);
// The line hook: the scanline counter.
void Map4_HSync();
// The program windows from Map4_Prg0/Prg1 and the bank select's mode bit.
void Map4_Set_CPU_Banks();
// The pattern slots from the six pattern registers (pattern RAM in order without pattern ROM).
void Map4_Set_PPU_Banks();

}  // namespace ombrix
