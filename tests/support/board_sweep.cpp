// The board sweep: every value at every decoded address, with pointer checks after each write.
#include "tests/support/board_sweep.h"
#include <cstdio>
#include "core/cartridge.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/support.h"

namespace ombrix::test {

// Writes every byte value to a board's ports and looks for a bank pointer that has left its
// memory. For each image size SweepBoard loads a fresh image, makes the setup writes, then repeats
// one cycle: write, RunHooks, CheckBanks. The first fault ends the sweep and is returned as text,
// with Where naming the image and the write. Board state builds up from write to write within an
// image, so the order of the addresses is part of the test.
const std::vector<SweepImage> kSweepImages = {{1, 0}, {3, 1}, {5, 3}, {3, 0}, {1, 1}};

namespace {

bool Inside(const uint8_t *p, uint32_t size, const uint8_t *base, uint32_t base_size) {
    // The whole bank has to fit, not just its start: an 0x2000 window at base + 0x1000 of an
    // 0x2000 block fails. A null base matches nothing.
    return base && p >= base && p + size <= base + base_size;
}

// Inside a registered board memory.
bool InBoardMemory(const uint8_t *p, uint32_t size) {
    for (int i = 0; i < Snapshot_BoardCount(); ++i) {
        const SnapshotEntry &e = Snapshot_BoardEntry(i);
        // Entries of other kinds are skipped, so a board's own RAM passes only if it is registered
        // as Memory.
        if (e.kind == SnapshotKind::Memory &&
            Inside(p, size, static_cast<uint8_t *>(e.data), e.size))
            return true;
    }
    return false;
}

// Volatile, so the compiler has to keep the reads whose results end up here.
volatile uint32_t g_sink;

// Reads the first and last byte: a sanitizer build reports a bank that runs past its block.
void Touch(const uint8_t *p, uint32_t size) { g_sink = g_sink + p[0] + p[size - 1]; }

std::string CheckBanks() {
    const uint32_t prg = P8() * 0x2000u, chr = C1() * 0x400u;
    uint8_t *windows[4] = {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3};
    for (int w = 0; w < 4; ++w) {
        // The range test comes before Touch, so a stray pointer is reported as text instead of
        // being read through.
        if (!Inside(windows[w], 0x2000, ROM, prg) && !InBoardMemory(windows[w], 0x2000))
            return "program window " + std::to_string(w) + " outside the image";
        Touch(windows[w], 0x2000);
    }
    if (!Inside(SRAMBANK, 0x2000, SRAM, sizeof SRAM) && !Inside(SRAMBANK, 0x2000, ROM, prg) &&
        !InBoardMemory(SRAMBANK, 0x2000))
        return "the $6000 window outside its memories";
    Touch(SRAMBANK, 0x2000);
    for (int s = 0; s < 16; ++s) {
        // When the image has no pattern ROM, chr is 0 and this first test cannot pass, so the slot
        // must lie in PPURAM or in board memory.
        if (!Inside(PPUBANK[s], 0x400, VROM, chr) &&
            !Inside(PPUBANK[s], 0x400, PPURAM, sizeof PPURAM) && !InBoardMemory(PPUBANK[s], 0x400))
            return "picture slot " + std::to_string(s) + " outside its memories";
        Touch(PPUBANK[s], 0x400);
    }
    return "";
}

// The hooks the rest of the console calls: a line drawn (both pattern sets, a few reported
// rows), the line hook on a visible and a blank line, and reads of the port.
void RunHooks() {
    MapperRenderScreen(1);
    for (uint16_t row : {0x0FD0, 0x0FE6, 0x1FDE, 0x1FE0, 0x0010, 0x2300}) MapperPPU(row);
    MapperRenderScreen(0);
    for (uint16_t line : {20, 100, 241}) {
        PPU_Scanline = line;
        MapperHSync();
    }
    for (uint16_t a : {0x4000, 0x4020, 0x4100, 0x5204, 0x5205, 0x5206, 0x5C00, 0x5FFF})
        g_sink = g_sink + K6502_Read(a);
    for (uint16_t a : {0x6000, 0x7FFF, 0x8000, 0xFFFF}) g_sink = g_sink + K6502_Read(a);
}

std::string Where(int board, const SweepImage &img, uint16_t sel_addr, int sel, uint16_t addr,
                  int v) {
    char buf[96];
    // A negative sel means that no select write was made, and the shorter form is used.
    if (sel >= 0)
        std::snprintf(buf, sizeof buf,
                      "board %d, P16 %d, C8 %d, $%04X=%d then $%04X=$%02X: ", board, img.prg16,
                      img.chr8, sel_addr, sel, addr, v);
    else
        std::snprintf(buf, sizeof buf, "board %d, P16 %d, C8 %d, $%04X=$%02X: ", board, img.prg16,
                      img.chr8, addr, v);
    return buf;
}

}  // namespace

std::string SweepBoard(int board, const std::vector<uint16_t> &addresses, uint16_t select,
                       const std::vector<uint16_t> &select_targets,
                       const std::vector<SweepWrite> &setup) {
    for (const SweepImage &img : kSweepImages) {
        if (LoadImage(MakeBoardImage(board, img.prg16, img.chr8)) != 0) return "image did not load";
        for (const SweepWrite &w : setup) K6502_Write(w.addr, w.value);
        std::string fault = CheckBanks();
        // The address and value are fillers here and print as $0000=$00. The setup writes have
        // already been made, so a fault they cause is also reported as power on.
        if (!fault.empty()) return Where(board, img, 0, -1, 0, 0) + "power on: " + fault;
        for (uint16_t addr : addresses) {
            for (int v = 0; v < 256; ++v) {
                K6502_Write(addr, static_cast<uint8_t>(v));
                RunHooks();
                // Checked after the hooks, so a bank switched by a line, a reported row or a port
                // read is caught as well as one switched by the write.
                fault = CheckBanks();
                if (!fault.empty()) return Where(board, img, 0, -1, addr, v) + fault;
            }
        }
        if (select == 0) continue;
        for (int sel = 0; sel < 16; ++sel) {
            for (uint16_t addr : select_targets) {
                for (int v = 0; v < 256; ++v) {
                    // The select value is written again before each data byte, because the
                    // previous write or the hooks may have changed it. Each target gets 16 x 256 =
                    // 4096 pairs per image.
                    K6502_Write(select, static_cast<uint8_t>(sel));
                    K6502_Write(addr, static_cast<uint8_t>(v));
                    RunHooks();
                    fault = CheckBanks();
                    if (!fault.empty()) return Where(board, img, select, sel, addr, v) + fault;
                }
            }
        }
    }
    return "";
}

}  // namespace ombrix::test
