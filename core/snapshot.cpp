// The list of emulated state: the core's globals, the board's registered part, the regions.
#include "core/snapshot.h"
#include <cstdlib>
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

namespace ombrix {

static SnapshotEntry BoardEntries[SNAPSHOT_MAX_BOARD_ENTRIES];
static int BoardEntryCount;

constexpr int kMaxBoardStructs = 8;
static StateStruct BoardStructs[kMaxBoardStructs];
static int BoardStructCount;

void Snapshot_ClearBoard() {
    BoardEntryCount = 0;
    BoardStructCount = 0;
}

void Snapshot_AddBoardStruct(const StateStruct &s) {
    if (BoardStructCount == kMaxBoardStructs) std::abort();
    BoardStructs[BoardStructCount++] = s;
    for (uint32_t i = 0; i < s.count; ++i) {
        const StateField &f = s.fields[i];
        void *at = static_cast<uint8_t *>(s.data) + f.offset;
        switch (f.kind) {
            case FieldKind::Value:
            case FieldKind::Palette:
                Snapshot_AddBoard(f.name, SnapshotKind::Block, at, f.size);
                break;
            case FieldKind::Memory:
                Snapshot_AddBoard(f.name, SnapshotKind::Memory, at, f.size);
                break;
            case FieldKind::Pointer:
                Snapshot_AddBoard(f.name, SnapshotKind::Pointer, at, static_cast<uint32_t>(f.low));
                break;
        }
    }
}

int Snapshot_BoardStructCount() { return BoardStructCount; }

const StateStruct &Snapshot_BoardStruct(int i) { return BoardStructs[i]; }

void Snapshot_AddBoard(const char *name, SnapshotKind kind, void *data, uint32_t size) {
    // A board with more globals than the list holds is a programming error, found by its tests.
    if (BoardEntryCount == SNAPSHOT_MAX_BOARD_ENTRIES) std::abort();
    BoardEntries[BoardEntryCount++] = {name, kind, data, size};
}

int Snapshot_BoardCount() { return BoardEntryCount; }

const SnapshotEntry &Snapshot_BoardEntry(int i) { return BoardEntries[i]; }

// A global saved as its bytes, a pointer with the bytes it reaches, one element of an array of
// pointers, and the two blocks that need their own form.
#define CORE_BLOCK(var) \
    { {#var, SnapshotKind::Block, &(var), sizeof(var)}, SnapshotForm::Plain }
#define CORE_POINTER(var, extent) \
    { {#var, SnapshotKind::Pointer, &(var), (extent)}, SnapshotForm::Plain }
#define CORE_POINTER_AT(array, i, extent) \
    { {#array "[" #i "]", SnapshotKind::Pointer, &(array)[i], (extent)}, SnapshotForm::Plain }
#define CORE_FORM(var, form) \
    { {#var, SnapshotKind::Block, &(var), sizeof(var)}, (form) }

static const SnapshotCoreEntry CoreEntries[] = {
    // Console memory and bank pointers.
    CORE_BLOCK(RAM),
    CORE_BLOCK(SRAM),
    CORE_POINTER(SRAMBANK, 0x2000),
    CORE_POINTER(ROMBANK0, 0x2000),
    CORE_POINTER(ROMBANK1, 0x2000),
    CORE_POINTER(ROMBANK2, 0x2000),
    CORE_POINTER(ROMBANK3, 0x2000),
    CORE_BLOCK(PPURAM),
    CORE_POINTER_AT(PPUBANK, 0, 0x400),
    CORE_POINTER_AT(PPUBANK, 1, 0x400),
    CORE_POINTER_AT(PPUBANK, 2, 0x400),
    CORE_POINTER_AT(PPUBANK, 3, 0x400),
    CORE_POINTER_AT(PPUBANK, 4, 0x400),
    CORE_POINTER_AT(PPUBANK, 5, 0x400),
    CORE_POINTER_AT(PPUBANK, 6, 0x400),
    CORE_POINTER_AT(PPUBANK, 7, 0x400),
    CORE_POINTER_AT(PPUBANK, 8, 0x400),
    CORE_POINTER_AT(PPUBANK, 9, 0x400),
    CORE_POINTER_AT(PPUBANK, 10, 0x400),
    CORE_POINTER_AT(PPUBANK, 11, 0x400),
    CORE_POINTER_AT(PPUBANK, 12, 0x400),
    CORE_POINTER_AT(PPUBANK, 13, 0x400),
    CORE_POINTER_AT(PPUBANK, 14, 0x400),
    CORE_POINTER_AT(PPUBANK, 15, 0x400),
    CORE_BLOCK(SPRRAM),
    CORE_BLOCK(ChrBufUpdate),
    CORE_BLOCK(byVramWriteEnable),
    CORE_FORM(PalTable, SnapshotForm::Palette),
    CORE_BLOCK(PAD1_Latch),
    CORE_BLOCK(PAD2_Latch),
    CORE_BLOCK(PAD_System),
    CORE_BLOCK(PAD1_Bit),
    CORE_BLOCK(PAD2_Bit),
    CORE_BLOCK(FrameSkip),
    CORE_BLOCK(FrameCnt),
    CORE_BLOCK(FrameStep),
    CORE_BLOCK(FrameIRQ_Enable),

    // Processor.
    CORE_BLOCK(PC),
    CORE_BLOCK(SP),
    CORE_BLOCK(F),
    CORE_BLOCK(A),
    CORE_BLOCK(X),
    CORE_BLOCK(Y),
    CORE_BLOCK(NMI_State),
    CORE_BLOCK(NMI_Wiring),
    CORE_BLOCK(IRQ_State),
    CORE_BLOCK(IRQ_Wiring),
    CORE_BLOCK(FrameIRQ_Request),
    CORE_BLOCK(g_wPassedClocks),
    CORE_BLOCK(APU_Reg),
    CORE_BLOCK(FrameIRQ_Flag),

    // Picture unit.
    CORE_BLOCK(PPU_R0),
    CORE_BLOCK(PPU_R1),
    CORE_BLOCK(PPU_R2),
    CORE_BLOCK(PPU_R3),
    CORE_BLOCK(PPU_R7),
    CORE_BLOCK(PPU_Latch_Flag),
    CORE_BLOCK(PPU_Addr),
    CORE_BLOCK(PPU_Temp),
    CORE_BLOCK(PPU_Increment),
    CORE_BLOCK(PPU_NameTableBank),
    CORE_BLOCK(PPU_Scr_H_Next),
    CORE_BLOCK(PPU_Scr_H_Byte_Next),
    CORE_BLOCK(PPU_Scr_H_Bit_Next),
    CORE_BLOCK(PPU_Scr_V_Next),
    CORE_BLOCK(PPU_Scr_V_Byte_Next),
    CORE_BLOCK(PPU_Scr_V_Bit_Next),
    CORE_BLOCK(PPU_Scr_H),
    CORE_BLOCK(PPU_Scr_H_Byte),
    CORE_BLOCK(PPU_Scr_H_Bit),
    CORE_BLOCK(PPU_Scr_V),
    CORE_BLOCK(PPU_Scr_V_Byte),
    CORE_BLOCK(PPU_Scr_V_Bit),
    CORE_POINTER(PPU_BG_Base, 0x4000),
    CORE_POINTER(PPU_SP_Base, 0x4000),
    CORE_BLOCK(PPU_SP_Height),
    CORE_BLOCK(PPU_Scanline),
    CORE_BLOCK(SpriteJustHit),

    // Sound: the frame's recorded writes and the five channels.
    CORE_FORM(ApuEventQueue, SnapshotForm::EventQueue),
    CORE_BLOCK(cur_event),
    CORE_BLOCK(entertime),
    CORE_BLOCK(ApuCtrl),
    CORE_BLOCK(ApuCtrlNew),
    CORE_BLOCK(ApuC1a),
    CORE_BLOCK(ApuC1b),
    CORE_BLOCK(ApuC1c),
    CORE_BLOCK(ApuC1d),
    CORE_POINTER(ApuC1Wave, 32),
    CORE_BLOCK(ApuC1Freq),
    CORE_BLOCK(ApuC1Skip),
    CORE_BLOCK(ApuC1Index),
    CORE_BLOCK(ApuC1Atl),
    CORE_BLOCK(ApuC2a),
    CORE_BLOCK(ApuC2b),
    CORE_BLOCK(ApuC2c),
    CORE_BLOCK(ApuC2d),
    CORE_POINTER(ApuC2Wave, 32),
    CORE_BLOCK(ApuC2Freq),
    CORE_BLOCK(ApuC2Skip),
    CORE_BLOCK(ApuC2Index),
    CORE_BLOCK(ApuC2Atl),
    CORE_BLOCK(ApuC3a),
    CORE_BLOCK(ApuC3b),
    CORE_BLOCK(ApuC3c),
    CORE_BLOCK(ApuC3d),
    CORE_BLOCK(ApuC3Skip),
    CORE_BLOCK(ApuC3Index),
    CORE_BLOCK(ApuC3Atl),
    CORE_BLOCK(ApuC3Llc),
    CORE_BLOCK(ApuC3WriteLatency),
    CORE_BLOCK(ApuC3CounterStarted),
    CORE_BLOCK(ApuC4a),
    CORE_BLOCK(ApuC4b),
    CORE_BLOCK(ApuC4c),
    CORE_BLOCK(ApuC4d),
    CORE_BLOCK(ApuC4Sr),
    CORE_BLOCK(ApuC4Skip),
    CORE_BLOCK(ApuC4Index),
    CORE_BLOCK(ApuC4Atl),
    CORE_BLOCK(ApuC5Reg),
    CORE_BLOCK(ApuC5Looping),
    CORE_BLOCK(ApuC5CurByte),
    CORE_BLOCK(ApuC5DpcmValue),
    CORE_BLOCK(ApuC5Freq),
    CORE_BLOCK(ApuC5Phaseacc),
    CORE_BLOCK(ApuC5Address),
    CORE_BLOCK(ApuC5CacheAddr),
    CORE_BLOCK(ApuC5DmaLength),
    CORE_BLOCK(ApuC5CacheDmaLength),
};

#undef CORE_BLOCK
#undef CORE_POINTER
#undef CORE_POINTER_AT
#undef CORE_FORM

int Snapshot_CoreCount() { return static_cast<int>(sizeof CoreEntries / sizeof CoreEntries[0]); }

const SnapshotCoreEntry &Snapshot_CoreEntry(int i) { return CoreEntries[i]; }

// The fixed regions first, in an order that never changes: files store their index.
static SnapshotRegion FixedRegion(int i) {
    switch (i) {
        case 0: return {"RAM", RAM, sizeof RAM};
        case 1: return {"SRAM", SRAM, sizeof SRAM};
        case 2: return {"ROM", ROM, ROM ? NesHeader.RomSize16K * size_t{0x4000} : 0};
        case 3: return {"VROM", VROM, VROM ? NesHeader.VRomSize8K * size_t{0x2000} : 0};
        case 4: return {"PPURAM", PPURAM, sizeof PPURAM};
        case 5: return {"ChrBuf", ChrBuf, sizeof ChrBuf};
        case 6: return {"pulse_87", pulse_87, sizeof pulse_87};
        case 7: return {"pulse_75", pulse_75, sizeof pulse_75};
        case 8: return {"pulse_50", pulse_50, sizeof pulse_50};
        default: return {"pulse_25", pulse_25, sizeof pulse_25};
    }
}
constexpr int kFixedRegions = 10;

int Snapshot_RegionCount() {
    int count = kFixedRegions;
    for (int i = 0; i < BoardEntryCount; ++i) count += BoardEntries[i].kind == SnapshotKind::Memory;
    return count;
}

SnapshotRegion Snapshot_Region(int i) {
    if (i < 0) return {"", nullptr, 0};
    if (i < kFixedRegions) return FixedRegion(i);
    int k = i - kFixedRegions;
    for (int j = 0; j < BoardEntryCount; ++j) {
        const SnapshotEntry &e = BoardEntries[j];
        if (e.kind != SnapshotKind::Memory) continue;
        if (k-- == 0) return {e.name, static_cast<const uint8_t *>(e.data), e.size};
    }
    return {"", nullptr, 0};
}

}  // namespace ombrix
