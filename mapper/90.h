// Board 90: its registers, modes, multiplier and counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map90_Prg_Reg[4];
extern uint8_t Map90_Chr_Low_Reg[8], Map90_Chr_High_Reg[8];
extern uint8_t Map90_Nam_Low_Reg[4], Map90_Nam_High_Reg[4];
extern uint8_t Map90_Prg_Bank_Size, Map90_Prg_Bank_6000, Map90_Prg_Bank_E000;
extern uint8_t Map90_Chr_Bank_Size, Map90_Mirror_Mode, Map90_Mirror_Type;
extern uint32_t Map90_Value1, Map90_Value2;
extern uint8_t Map90_IRQ_Enable, Map90_IRQ_Cnt, Map90_IRQ_Latch;

void Map90_Init();
// The program windows (and $6000) from the program registers and mode.
void Map90_Sync_Prg_Banks();
// The pattern slots from the pattern registers and mode.
void Map90_Sync_Chr_Banks();
// The name tables from pattern ROM while the name-table mode holds, else the mirroring type.
void Map90_Sync_Mirror();

}  // namespace ombrix
