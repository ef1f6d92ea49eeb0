// Board 187: its state; tests reach the pending flag its init leaves alone and the last value
// the status answers by.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map187_State {
    uint32_t Chr[8];      // pattern page of each slot (the 2 KB targets show pages 256-511)
    uint8_t Prg[4];       // program page of each window
    uint8_t Bank[8];      // last value written to each bank-data target
    uint8_t ExtMode;      // last $5000 value
    uint8_t ChrMode;      // last $8000/$8003 value: the bank-data target
    uint8_t ExtEnable;    // 0xFF after $8003: bank data sets the protection pages
    uint8_t LastWrite;    // last value written anywhere: the status answers by it
    uint8_t IRQ_Enable;   // 1: the countdown runs
    uint8_t IRQ_Counter;  // lines left
    uint8_t IRQ_Latch;    // stored, never loaded
    uint8_t IRQ_Occur;    // 0xFF: the request pending until a counter write; kept over the init
};
extern Map187_State Map187;
inline auto &Map187_Chr = Map187.Chr;
inline auto &Map187_Prg = Map187.Prg;
inline auto &Map187_Bank = Map187.Bank;
inline uint8_t &Map187_ExtMode = Map187.ExtMode;
inline uint8_t &Map187_ChrMode = Map187.ChrMode;
inline uint8_t &Map187_ExtEnable = Map187.ExtEnable;
inline uint8_t &Map187_LastWrite = Map187.LastWrite;
inline uint8_t &Map187_IRQ_Enable = Map187.IRQ_Enable;
inline uint8_t &Map187_IRQ_Counter = Map187.IRQ_Counter;
inline uint8_t &Map187_IRQ_Latch = Map187.IRQ_Latch;
inline uint8_t &Map187_IRQ_Occur = Map187.IRQ_Occur;

}  // namespace ombrix
