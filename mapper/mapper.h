// Cartridge boards: the hook set, the board table and the page arithmetic every board uses.
#pragma once
#include <cstdint>
#include "core/state.h"
#include "ppu/ppu.h"

namespace ombrix {

using MapperInitFunc = void (*)();
using MapperWriteFunc = void (*)(uint16_t wAddr, uint8_t byData);
using MapperReadFunc = uint8_t (*)(uint16_t wAddr);
using MapperVoidFunc = void (*)();
using MapperPPUFunc = void (*)(uint16_t wAddr);
using MapperRenderFunc = void (*)(uint8_t byMode);

extern MapperInitFunc MapperInit;
extern MapperWriteFunc MapperWrite;
extern MapperWriteFunc MapperSram;
extern MapperWriteFunc MapperApu;
extern MapperReadFunc MapperReadApu;
extern MapperVoidFunc MapperVSync;
extern MapperVoidFunc MapperHSync;
extern MapperPPUFunc MapperPPU;
extern MapperRenderFunc MapperRenderScreen;

// The background fetches MapperPPUWatchFor acts on: [pattern table][tile] non-zero where a
// report of that tile's row may change something (and then only pattern pages). The renderer
// reports only those while MapperPPU is that hook, and every fetch for a hook without a table.
extern const uint8_t (*MapperPPUWatch)[256];
extern MapperPPUFunc MapperPPUWatchFor;

// What the reports of a latch board touch besides its pattern slots: for pattern table k,
// `size` (1-4) bytes of the board's state at state[k]. A board that declares it promises that
// a report of tile t of table k changes nothing but the table's four pattern slots (each change
// followed by Ombrix_SetupChr) and those bytes, and leaves them as a function of t, k, the
// image and those of the bytes no report changes (its bank numbers, which the CPU changes only
// between lines), and that its table of watched tiles stays as registered. The renderer may
// then replay a report it has seen under the same bytes by putting back what it left, and call
// the board only for the others.
struct WatchedLatch {
    uint8_t *state[2];
    int size;
};
extern const WatchedLatch *MapperPPULatch;
// Counts the registrations, so that what was learned of one board's reports is never applied
// to the next (a reset or a new image registers again).
extern uint32_t MapperPPUWatchSerial;

// Needs the hook just installed as MapperPPU; declares the fetches it acts on (null: all), and
// for a latch board what its reports touch (null: each report must be made).
void Mapper_WatchFetches(MapperPPUFunc hook, const uint8_t (*tiles)[256],
                         const WatchedLatch *latch = nullptr);

// Stores to one board register that may wait until the processor next calls out of its
// burst ("posted"): games switch a pattern bank thousands of times a frame, and only the last
// switch before anything can look matters. MapperPostKey gives, from the board's state alone,
// the register's key (address & MapperPostMask, with bit 15 in both: a register at
// $8000-$FFFF) that may be posted now, or MAPPER_POST_NONE; null when no store may. A board that
// declares one promises that a store with that key reads no processor state, changes only its own
// registers and the pattern slots (with their decoded cache), no program window and no interrupt
// line, and leaves all of it as if no earlier store of the key had been made since the last other
// store to the board; and that the key changes only by its stores at $8000-$FFFF, after which it
// sets MapperPostNow to the new key itself. The processor then makes only the last of a run of such
// stores, before its next call out, its next $2004 or $2007 read and the end of the burst, which is
// where anything else may look. MapperPostNow is derived from the board's state, not saved: set by
// Mapper_PostWrites and by the board, and rebuilt after a state load (Mapper_StateLoaded).
constexpr uint32_t MAPPER_POST_NONE = 0x10000;  // no address & mask is equal to it
using MapperPostFunc = uint32_t (*)();
extern MapperPostFunc MapperPostKey;
extern uint16_t MapperPostMask;
extern uint32_t MapperPostNow;

// Needs the board's registers at their power-on values; declares which of its stores may be
// posted (see MapperPostKey), or none with a null key, and sets MapperPostNow.
void Mapper_PostWrites(MapperPostFunc key, uint16_t mask);
// What the board's state loaded just now says of MapperPostNow.
void Mapper_StateLoaded();

struct MapperTable_tag {
    int32_t nMapperNo;
    MapperInitFunc pMapperInit;
};
// Ascending by number, ended by {-1, nullptr}.
extern const MapperTable_tag MapperTable[];

// Page counts of the loaded image.
inline uint32_t P16() { return ROM_Size16K; }
inline uint32_t P8() { return 2u * ROM_Size16K; }
inline uint32_t C8() { return VROM_Size8K; }
inline uint32_t C1() { return 8u * VROM_Size8K; }

// The page functions are total: any page number lands inside the image, so no board formula
// can point a bank past the end of ROM, VROM or PPURAM whatever the header claims.
inline uint8_t *PrgPage8K(uint32_t n) {
    uint32_t pages = P8();
    return ROM + (pages ? n % pages : 0) * 0x2000u;
}

inline uint8_t *PrgLastPage8K(uint32_t n) {
    int64_t pages = P8();
    if (pages == 0) return ROM;
    int64_t page = ((pages - 1 - static_cast<int64_t>(n)) % pages + pages) % pages;
    return ROM + page * 0x2000;
}

// Pattern ROM page n as an index below C1() (> 0): page numbers wrap around the ROM.
inline uint32_t Board_RomPage1K(uint32_t n) {
    const uint32_t pages = C1();
    // Page counts are powers of two in all but odd images: a mask, not a division.
    return (pages & (pages - 1)) == 0 ? n & (pages - 1) : n % pages;
}

// The pointer to pattern ROM page n. Only meaningful when the image has pattern ROM; boards
// point slots at pages with the pattern steps of mapper/board.h.
inline uint8_t *ChrPage1K(uint32_t n) { return VROM + (C1() ? Board_RomPage1K(n) : 0) * 0x400u; }

// Whether a slot put on pattern ROM can take its decoded page straight from the decoded copy
// (Board_ShowRomPage): the copy is current and whole (RomChrReady is null for an image without
// pattern ROM), no page is marked and pattern ROM is read-only. When not, Ombrix_SetupChr
// does the work.
inline bool Board_PatternRomCurrent() {
    return VROM == RomChrReady && VROM != nullptr && (ChrBufUpdate | byVramWriteEnable) == 0 &&
           RomChrPages == C1();
}

inline uint8_t *PpuRamPage1K(uint32_t n) { return PPURAM + (n & 15u) * 0x400u; }

// Slot 0-7 on pattern ROM page `page` (below C1()) with its decoded page, for use while
// Board_PatternRomCurrent(): the refresh that follows then finds nothing to do, which matters
// because games switch banks thousands of times a frame.
inline void Board_ShowRomPage(int slot, uint32_t page) {
    uint8_t *const bank = VROM + page * 0x400u;
    PPUBANK[slot] = bank;
    pbyPrevBank[slot] = bank;
    ChrPage[slot] = RomChrDecoded + page * 0x1000u;
}

// Pattern slot 0-7 on pattern ROM page n, without refreshing the decoded cache: for a board
// that sets several slots one by one and then calls Board_RefreshPatterns once (the pattern
// steps of mapper/board.h refresh by themselves). An image without pattern ROM keeps its
// pattern RAM in the slot, so a board's pattern write there does nothing.
inline void Board_SetChrSlot1K(int slot, uint32_t n) {
    if (Board_PatternRomCurrent()) return Board_ShowRomPage(slot, Board_RomPage1K(n));
    if (VROM != nullptr && C1() != 0) PPUBANK[slot] = ChrPage1K(n);
}

// Runs the selection for MapperNo: init and processor reset, or the unsupported message.
int Ombrix_SelectMapper();

// The board without bank switching, and the do-nothing defaults every board may install.
void Map0_Init();
void Map0_Write(uint16_t wAddr, uint8_t byData);
void Map0_Sram(uint16_t wAddr, uint8_t byData);
void Map0_Apu(uint16_t wAddr, uint8_t byData);
uint8_t Map0_ReadApu(uint16_t wAddr);
void Map0_VSync();
void Map0_HSync();
void Map0_PPU(uint16_t wAddr);
void Map0_RenderScreen(uint8_t byMode);

// Installs the Map0_ defaults in all nine hooks; boards then override what they use.
void Mapper_InstallDefaults();

}  // namespace ombrix
