// The boards this emulator knows, by iNES mapper number.
#include "mapper/mapper.h"

namespace ombrix {

// Board initialisers (each in the file named after its number).
// BOARD-DECLARATIONS (keep sorted)
void Map1_Init();
void Map4_Init();

const MapperTable_tag MapperTable[] = {
    {0, Map0_Init},
    {1, Map1_Init},
    {4, Map4_Init},
    {-1, nullptr},
};

}  // namespace ombrix
