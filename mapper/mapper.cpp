// Board framework: the hook pointers and the selection of a board by its number.
#include "mapper/mapper.h"
#include "core/host.h"
#include "core/snapshot.h"
#include "cpu/k6502.h"

namespace ombrix {

// These start values match what Mapper_InstallDefaults sets, so every hook can be called before a
// board is selected.
MapperInitFunc MapperInit = Map0_Init;
MapperWriteFunc MapperWrite = Map0_Write;
MapperWriteFunc MapperSram = Map0_Sram;
MapperWriteFunc MapperApu = Map0_Apu;
MapperReadFunc MapperReadApu = Map0_ReadApu;
MapperVoidFunc MapperVSync = Map0_VSync;
MapperVoidFunc MapperHSync = Map0_HSync;
MapperPPUFunc MapperPPU = Map0_PPU;
MapperRenderFunc MapperRenderScreen = Map0_RenderScreen;
const uint8_t (*MapperPPUWatch)[256] = nullptr;
MapperPPUFunc MapperPPUWatchFor = nullptr;
const WatchedLatch *MapperPPULatch = nullptr;
uint32_t MapperPPUWatchSerial = 0;
MapperPostFunc MapperPostKey = nullptr;
uint16_t MapperPostMask = 0;
uint32_t MapperPostNow = MAPPER_POST_NONE;

// Keeps the pointers without copying, so the tile table and latch description must outlive the
// call; Map96_Init makes its table static for this.
void Mapper_WatchFetches(MapperPPUFunc hook, const uint8_t (*tiles)[256],
                         const WatchedLatch *latch) {
    MapperPPUWatchFor = hook;
    MapperPPUWatch = tiles;
    MapperPPULatch = latch;
    // Counts clearing calls too: Map96_Init raises it by 2, once through the defaults and once for
    // its own table.
    ++MapperPPUWatchSerial;
}

void Mapper_PostWrites(MapperPostFunc key, uint16_t mask) {
    MapperPostKey = key;
    MapperPostMask = mask;
    Mapper_StateLoaded();
}

// Without a key function the result is 0x10000, which no 16-bit address can equal, so no store is
// posted.
void Mapper_StateLoaded() { MapperPostNow = MapperPostKey ? MapperPostKey() : MAPPER_POST_NONE; }

void Mapper_InstallDefaults() {
    MapperInit = Map0_Init;
    MapperWrite = Map0_Write;
    MapperSram = Map0_Sram;
    MapperApu = Map0_Apu;
    MapperReadApu = Map0_ReadApu;
    MapperVSync = Map0_VSync;
    MapperHSync = Map0_HSync;
    MapperPPU = Map0_PPU;
    MapperRenderScreen = Map0_RenderScreen;
    // Drops the previous board's table and latch, so a board must register its own after this
    // call.
    Mapper_WatchFetches(nullptr, nullptr);
    Mapper_PostWrites(nullptr, 0);
}

int Ombrix_SelectMapper() {
    for (const MapperTable_tag *entry = MapperTable; entry->nMapperNo != -1; ++entry) {
        if (entry->nMapperNo == MapperNo) {
            // A board that does not yet register its state must not keep the last board's list.
            Snapshot_ClearBoard();
            entry->pMapperInit();
            // Follows the init because the 6502 fetches its reset vector from $FFFC, inside the
            // $E000 window the board has just mapped.
            K6502_Reset();
            return 0;
        }
    }
    // Reached only at the -1 end entry, with the hooks and board state list still as they were.
    Ombrix_MessageBox("Mapper #%d is unsupported.\n", MapperNo);
    return -1;
}

}  // namespace ombrix
