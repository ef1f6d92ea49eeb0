// Board 188: a 16 KB program bank at $8000 and a board memory at $6000 whose first byte is 3.
#include "mapper/board.h"

namespace ombrix {

struct Map188_State {
    uint8_t Dummy[0x2000];  // the board's memory at $6000; byte 0 reads 3 after a reset
};
static Map188_State Map188;
static auto &Map188_Dummy = Map188.Dummy;

static constexpr StateField Map188_Fields[] = {
    STATE_MEMORY(Map188_State, Dummy, "Map188_Dummy"),
};

static void Map188_Write(uint16_t, uint8_t byData) {
    if (byData == 0)
        // Pages 16 and 17 lie past the end of a 128 KB image, whose pair is 14 and 15.
        Board_Prg8000(P16() == 8 ? 14 : 16);
    else if (byData & 0x10)
        Board_Prg8000(2u * (byData & 7));
    else
        Board_Prg8000(16 + 2u * (byData & 0x7F));
}

// Needs a loaded image; its memory at $6000 (byte 0 = 3), pages 0, 1, 14, 15 or first and last.
void Map188_Init() {
    Board_Install(Map188_Init);
    MapperWrite = Map188_Write;
    // Only the first byte is set: the rest keeps what earlier runs left in it.
    Map188_Dummy[0] = 3;
    BOARD_STRUCT(Map188, Map188_Fields);
    SRAMBANK = Map188_Dummy;
    if (P16() > 8) {
        Board_Prg8000(0);
        Board_PrgC000(14);
    } else {
        Board_PrgFirstLast();
    }
}

}  // namespace ombrix
