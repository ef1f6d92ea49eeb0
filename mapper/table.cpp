// The boards this emulator knows, by iNES mapper number, generated from mapper/boards.def.
#include "mapper/boards.h"

namespace ombrix {

const MapperTable_tag MapperTable[] = {
#define BOARD(n) {n, Map##n##_Init},
#include "mapper/boards.def"
#undef BOARD
    {-1, nullptr},
};

}  // namespace ombrix
