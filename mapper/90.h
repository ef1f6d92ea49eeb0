// Board 90: its registers, modes, multiplier and counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map90_State {
    uint32_t Value1;          // multiplier operand written at $5000 (0-255)
    uint32_t Value2;          // multiplier operand written at $5001 (0-255)
    uint8_t Prg_Reg[4];       // program registers $8000-$8003
    uint8_t Chr_Low_Reg[8];   // pattern registers, low bytes ($9000-$9007)
    uint8_t Chr_High_Reg[8];  // pattern registers, high bytes ($A000-$A007)
    uint8_t Nam_Low_Reg[4];   // name-table registers, low bytes ($B000-$B003)
    uint8_t Nam_High_Reg[4];  // name-table registers, high bytes ($B004-$B007)
    uint8_t Prg_Bank_Size;    // program mode 0-3 ($D000 bits 0-1)
    uint8_t Prg_Bank_6000;    // $80: program ROM at $6000 in mode 2 ($D000 bit 7)
    uint8_t Prg_Bank_E000;    // 4: register 3 at $E000 in mode 2 ($D000 bit 2)
    uint8_t Chr_Bank_Size;    // pattern mode 0-3 ($D000 bits 3-4)
    uint8_t Mirror_Mode;      // $20: name tables from pattern ROM ($D000 bit 5)
    uint8_t Mirror_Type;      // mirroring 0-3 ($D001)
    uint8_t IRQ_Enable;       // 1 while a request may be made
    uint8_t IRQ_Cnt;          // counted lines, down
    uint8_t IRQ_Latch;        // the reload value ($C005)
    uint8_t Pad[3];           // unused: no hidden padding
};
extern Map90_State Map90;
inline uint32_t &Map90_Value1 = Map90.Value1;
inline uint32_t &Map90_Value2 = Map90.Value2;
inline auto &Map90_Prg_Reg = Map90.Prg_Reg;
inline auto &Map90_Chr_Low_Reg = Map90.Chr_Low_Reg;
inline auto &Map90_Chr_High_Reg = Map90.Chr_High_Reg;
inline auto &Map90_Nam_Low_Reg = Map90.Nam_Low_Reg;
inline auto &Map90_Nam_High_Reg = Map90.Nam_High_Reg;
inline uint8_t &Map90_Prg_Bank_Size = Map90.Prg_Bank_Size;
inline uint8_t &Map90_Prg_Bank_6000 = Map90.Prg_Bank_6000;
inline uint8_t &Map90_Prg_Bank_E000 = Map90.Prg_Bank_E000;
inline uint8_t &Map90_Chr_Bank_Size = Map90.Chr_Bank_Size;
inline uint8_t &Map90_Mirror_Mode = Map90.Mirror_Mode;
inline uint8_t &Map90_Mirror_Type = Map90.Mirror_Type;
inline uint8_t &Map90_IRQ_Enable = Map90.IRQ_Enable;
inline uint8_t &Map90_IRQ_Cnt = Map90.IRQ_Cnt;
inline uint8_t &Map90_IRQ_Latch = Map90.IRQ_Latch;

void Map90_Init();
// The program windows (and $6000) from the program registers and mode.
void Map90_Sync_Prg_Banks();
// The pattern slots from the pattern registers and mode.
void Map90_Sync_Chr_Banks();
// The name tables from pattern ROM while the name-table mode holds, else the mirroring type.
void Map90_Sync_Mirror();

}  // namespace ombrix
