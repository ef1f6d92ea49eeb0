// The init routine of every board in mapper/boards.def, declared from that one list.
#pragma once
#include "mapper/mapper.h"

namespace ombrix {

#define BOARD(n) void Map##n##_Init();
#include "mapper/boards.def"
#undef BOARD

}  // namespace ombrix
