// The boards this emulator knows, by iNES mapper number.
#include "mapper/mapper.h"

namespace ombrix {

// Board initialisers (each in the file named after its number).
// BOARD-DECLARATIONS (keep sorted)

const MapperTable_tag MapperTable[] = {
    {0, Map0_Init},
    {-1, nullptr},
};

}  // namespace ombrix
