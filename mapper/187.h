// Board 187: the pending flag its init leaves alone, and the last value the status answers by.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map187_LastWrite;
extern uint8_t Map187_IRQ_Occur;

}  // namespace ombrix
