// Restored values are checked against their fields' ranges before anything changes, and the
// snapshot in memory resumes as a file does.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/host.h"
#include "core/loop.h"
#include "core/savestate.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "headless/host.h"
#include "cpu/bus.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/apu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

void PlayOn(uint32_t frames) {
    Headless.frames_run = 0;
    Headless.frames_wanted = frames;
    Headless.stop = false;
    while (Ombrix_Menu() != -1) Ombrix_Cycle();
}

bool Play(const std::vector<uint8_t> &image, uint32_t frames) {
    Headless_Reset();
    Headless_InitPalette();
    if (LoadImage(image) != 0) return false;
    Ombrix_Init();
    PlayOn(frames);
    return true;
}

std::vector<uint8_t> SnapshotNow() {
    std::vector<uint8_t> bytes(Snapshot_MemorySize());
    EXPECT_TRUE(Snapshot_SaveMemory(bytes.data(), bytes.size())) << Ombrix_StateMessage();
    return bytes;
}

bool Restore(const std::vector<uint8_t> &bytes) {
    return Snapshot_LoadMemory(bytes.data(), bytes.size());
}

// Offset of the bytes of the named block (a struct's, say) in a state or snapshot.
size_t BlockData(const std::vector<uint8_t> &state, const std::string &name) {
    for (size_t at = 32; at + 6 <= state.size();) {
        size_t length = state[at];
        std::string n(state.begin() + at + 1, state.begin() + at + 1 + length);
        size_t size = state[at + 2 + length] | (state[at + 3 + length] << 8) |
                      (state[at + 4 + length] << 16) | (size_t{state[at + 5 + length]} << 24);
        size_t data = at + 6 + length;
        if (n == name) return data;
        at = data + size;
    }
    ADD_FAILURE() << "no block " << name;
    return 0;
}

// The range an element of the field's type can hold.
void TypeRange(const StateField &f, int64_t &low, int64_t &high) {
    int bits = 8 * f.element;
    if (bits == 64) {
        low = f.is_signed ? INT64_MIN : 0;
        high = INT64_MAX;
        return;
    }
    low = f.is_signed ? -(int64_t{1} << (bits - 1)) : 0;
    high = f.is_signed ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
}

// Element 0 of the field in a copy of a state, set to v (little-endian, as a state holds it).
std::vector<uint8_t> WithValue(std::vector<uint8_t> state, size_t field_at, const StateField &f,
                               int64_t v) {
    for (int i = 0; i < f.element; ++i)
        state[field_at + i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    return state;
}

// Every Value field whose range is narrower than its type: one past the range the state is
// refused by the field's name and the console stays as it was; at either edge it loads (unless
// the struct's own rule refuses that value, naming the field too). A count that must agree
// with a block beside its struct (the sound unit's recorded writes) has its own test.
int CheckRanges(const StateStruct &s, const std::string &what) {
    const std::vector<uint8_t> good = SnapshotNow();
    const size_t base = BlockData(good, s.name);
    int checked = 0;
    for (uint32_t k = 0; k < s.count; ++k) {
        const StateField &f = s.fields[k];
        int64_t low, high;
        TypeRange(f, low, high);
        if (f.kind != FieldKind::Value || (f.low == low && f.high == high)) continue;
        if (std::string(f.name) == "cur_event") continue;
        SCOPED_TRACE(what + ": " + f.name);
        ++checked;
        const std::string named = std::string(f.name) + " holds a value out of range";
        for (int64_t past : {f.high + 1, f.low - 1}) {
            if (past < low || past > high) continue;
            EXPECT_FALSE(Restore(WithValue(good, base + f.offset, f, past))) << past;
            EXPECT_NE(std::string(Ombrix_StateMessage()).find(named), std::string::npos)
                << Ombrix_StateMessage();
            EXPECT_TRUE(SnapshotNow() == good) << "the console changed";
        }
        for (int64_t edge : {f.low, f.high}) {
            if (!Restore(WithValue(good, base + f.offset, f, edge))) {
                EXPECT_NE(std::string(Ombrix_StateMessage()).find(f.name), std::string::npos)
                    << edge << ": " << Ombrix_StateMessage();
            }
            if (!Restore(good)) {
                ADD_FAILURE() << "the good state no longer loads: " << Ombrix_StateMessage();
                return checked;
            }
        }
    }
    EXPECT_TRUE(SnapshotNow() == good);
    return checked;
}

}  // namespace

TEST(StateRanges, CoreFieldsOutsideTheirRangesAreRefusedByName) {
    ASSERT_TRUE(Play(ReadFileBytes(BuildPath("demo.nes")), 40));
    int checked = 0;
    for (int i = 0; i < Snapshot_CoreStructCount(); ++i)
        checked += CheckRanges(Snapshot_CoreStruct(i), "core");
    EXPECT_GT(checked, 40) << "the core's narrow fields";
}

TEST(StateRanges, EveryBoardsFieldsOutsideTheirRangesAreRefusedByName) {
    for (const MapperTable_tag *board = MapperTable; board->nMapperNo != -1; ++board) {
        std::string what = "board " + std::to_string(board->nMapperNo);
        ASSERT_TRUE(Play(MakeBoardImage(board->nMapperNo, 8, 2), 3)) << what;
        for (int i = 0; i < Snapshot_BoardStructCount(); ++i)
            CheckRanges(Snapshot_BoardStruct(i), what);
    }
}

namespace {

// A board's struct as the boards register theirs: a range per field and a rule of its own.
struct Planted_State {
    uint8_t Cnt;   // 0-4, as a serial latch's bit count
    uint8_t Mode;  // 0-3, but never 2
    uint8_t Any;   // every value
    uint8_t Pad;   // always 0
};
Planted_State Planted;
constexpr StateField kPlantedFields[] = {
    STATE_VALUE(Planted_State, Cnt, "Planted_Cnt", 0, 4),
    STATE_VALUE(Planted_State, Mode, "Planted_Mode", 0, 3),
    STATE_VALUE(Planted_State, Any, "Planted_Any", 0, 255),
    STATE_VALUE(Planted_State, Pad, "Planted_Pad", 0, 0),
};
STATE_TABLE_COVERS(Planted_State, kPlantedFields);
const char *PlantedCheck(const void *candidate) {
    return static_cast<const Planted_State *>(candidate)->Mode == 2 ? "Planted_Mode" : nullptr;
}

}  // namespace

TEST(StateRanges, ABoardStructsRangesAndRuleAreChecked) {
    ASSERT_TRUE(Play(MakeBoardImage(0, 2, 1), 2));
    Planted = {3, 1, 200, 0};
    Snapshot_AddBoardStruct(STATE_STRUCT(Planted, kPlantedFields, PlantedCheck));
    EXPECT_EQ(CheckRanges(Snapshot_BoardStruct(0), "planted"), 3);
    std::vector<uint8_t> good = SnapshotNow();
    std::vector<uint8_t> ruled = good;
    ruled[BlockData(good, "Planted") + offsetof(Planted_State, Mode)] = 2;
    EXPECT_FALSE(Restore(ruled));
    EXPECT_STREQ(Ombrix_StateMessage(),
                 "The state is damaged: Planted_Mode holds a value out of range.");
    EXPECT_TRUE(SnapshotNow() == good);
    Planted.Cnt = 0;
    ASSERT_TRUE(Restore(good));
    EXPECT_EQ(Planted.Cnt, 3) << "the struct is loaded";
    Snapshot_ClearBoard();
}

// The sample channel's bit clock adds its period until the phase is positive: with a rate of
// 0 and a looping sample it never ends. Such a state is refused, as is one whose recorded
// writes disagree with their count.
TEST(StateRanges, SampleRateZeroWithALoopingSampleIsRefused) {
    ASSERT_TRUE(Play(ReadFileBytes(BuildPath("demo.nes")), 20));
    std::vector<uint8_t> good = SnapshotNow();
    size_t apu = BlockData(good, "Apu");
    std::vector<uint8_t> hang = good;
    int32_t zero = 0, length = 100;
    std::memcpy(&hang[apu + offsetof(APU_State, C5Freq)], &zero, 4);
    std::memcpy(&hang[apu + offsetof(APU_State, C5DmaLength)], &length, 4);
    hang[apu + offsetof(APU_State, C5Looping)] = 0x40;
    EXPECT_FALSE(Restore(hang));
    EXPECT_NE(std::string(Ombrix_StateMessage()).find("ApuC5Freq holds a value out of range"),
              std::string::npos)
        << Ombrix_StateMessage();
    EXPECT_TRUE(SnapshotNow() == good);

    std::vector<uint8_t> count = good;
    int32_t more = APU_EVENT_MAX + 1;
    std::memcpy(&count[apu + offsetof(APU_State, cur_event)], &more, 4);
    EXPECT_FALSE(Restore(count));
    EXPECT_NE(std::string(Ombrix_StateMessage()).find("cur_event"), std::string::npos);
    int32_t one = 1;  // in range, but the queue beside it holds none
    std::memcpy(&count[apu + offsetof(APU_State, cur_event)], &one, 4);
    EXPECT_FALSE(Restore(count));
    EXPECT_NE(std::string(Ombrix_StateMessage()).find("ApuEventQueue does not fit"),
              std::string::npos)
        << Ombrix_StateMessage();
    EXPECT_TRUE(SnapshotNow() == good);
}

// A value a file carries behind a valid checksum is checked as one in memory is.
TEST(StateRanges, FilesAreCheckedAsSnapshotsAre) {
    ASSERT_TRUE(Play(ReadFileBytes(BuildPath("demo.nes")), 20));
    std::vector<uint8_t> file;
    ASSERT_TRUE(Snapshot_Save(file));
    std::vector<uint8_t> before = SnapshotNow();
    size_t console = BlockData(file, "Console");
    file[console + offsetof(Console_State, FrameSkip) + 1] = 0xFF;  // $FF00 frames undrawn
    uint32_t crc = ~0u;
    for (size_t i = 32; i < file.size(); ++i) {
        crc ^= file[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i) file[28 + i] = static_cast<uint8_t>(crc >> (8 * i));
    EXPECT_FALSE(Snapshot_Load(file));
    EXPECT_STREQ(Ombrix_StateMessage(),
                 "The state is damaged: FrameSkip holds a value out of range.");
    EXPECT_TRUE(SnapshotNow() == before);
}

// A snapshot in memory: save -> load -> save gives the same bytes, and running on from it
// gives what running on from the moment it was taken gives.
TEST(MemorySnapshot, ResumesExactlyAndRoundTrips) {
    const std::vector<std::vector<uint8_t>> images = {
        ReadFileBytes(BuildPath("demo.nes")), ReadFileBytes(FixturePath("resume_4.nes")),
        ReadFileBytes(FixturePath("resume_5.nes")), ReadFileBytes(FixturePath("latch_tiles.nes"))};
    for (const std::vector<uint8_t> &image : images) {
        ASSERT_TRUE(Play(image, 37));
        std::vector<uint8_t> taken = SnapshotNow();
        PlayOn(23);
        std::vector<uint8_t> straight = SnapshotNow();
        std::vector<uint8_t> ram(RAM, RAM + 0x800);
        std::vector<uint16_t> frame(WorkFrame, WorkFrame + 256 * 240);

        PlayOn(5);  // elsewhere, then back
        ASSERT_TRUE(Restore(taken)) << Ombrix_StateMessage();
        EXPECT_TRUE(SnapshotNow() == taken) << "save, load, save";
        PlayOn(23);
        EXPECT_TRUE(SnapshotNow() == straight);
        EXPECT_TRUE(std::equal(ram.begin(), ram.end(), RAM));
        EXPECT_TRUE(std::equal(frame.begin(), frame.end(), WorkFrame)) << "picture";
    }
}

TEST(MemorySnapshot, RefusesWhatDoesNotFit) {
    ASSERT_TRUE(Play(ReadFileBytes(BuildPath("demo.nes")), 10));
    std::vector<uint8_t> good = SnapshotNow();
    std::vector<uint8_t> small(good.size() - 1);
    EXPECT_FALSE(Snapshot_SaveMemory(small.data(), small.size()));
    EXPECT_NE(std::string(Ombrix_StateMessage()).find("the buffer holds"), std::string::npos);
    EXPECT_FALSE(Snapshot_SaveMemory(nullptr, 0));

    std::vector<uint8_t> file;
    ASSERT_TRUE(Snapshot_Save(file));
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> empty;
    for (const auto *bad : {&file, &truncated, &empty}) {
        EXPECT_FALSE(Restore(*bad));
        EXPECT_TRUE(SnapshotNow() == good);
    }
    EXPECT_FALSE(Snapshot_LoadMemory(nullptr, 100));
    // A snapshot is no file: it has no checksum to be checked by.
    EXPECT_FALSE(Snapshot_Load(good));
    EXPECT_NE(std::string(Ombrix_StateMessage()).find("not an Ombrix save state"),
              std::string::npos);
}

// After a load the decoded pattern cache is the decoding of the pages in place: also when the
// same pages hold other pattern RAM bytes than they did, and when a written page was still
// waiting for its refresh as the snapshot was taken.
TEST(MemorySnapshot, PatternCacheFollowsTheLoadedPatternRam) {
    ASSERT_TRUE(Play(MakeBoardImage(0, 2, 0), 2));
    auto write_patterns = [](uint8_t seed) {
        K6502_Write(0x2006, 0x00);
        K6502_Write(0x2006, 0x00);
        for (int i = 0; i < 0x2000; ++i) K6502_Write(0x2007, static_cast<uint8_t>(i * 7 + seed));
    };
    auto cache_is_decoded = [] {
        std::vector<uint8_t> cache(ChrBuf, ChrBuf + sizeof ChrBuf);
        uint8_t pending = ChrBufUpdate;
        for (uint8_t *&prev : pbyPrevBank) prev = nullptr;
        Ombrix_SetupChr();
        ChrBufUpdate = pending;
        return std::equal(cache.begin(), cache.end(), ChrBuf);
    };
    write_patterns(1);
    PlayOn(1);
    std::vector<uint8_t> refreshed = SnapshotNow();
    write_patterns(2);
    PlayOn(1);
    ASSERT_TRUE(Restore(refreshed)) << Ombrix_StateMessage();
    EXPECT_TRUE(cache_is_decoded()) << "pattern RAM changed under the same pages";

    write_patterns(3);
    std::vector<uint8_t> pending = SnapshotNow();
    ASSERT_NE(ChrBufUpdate, 0) << "the written pages wait for the next frame";
    PlayOn(1);
    ASSERT_TRUE(Restore(pending)) << Ombrix_StateMessage();
    EXPECT_TRUE(cache_is_decoded()) << "a refresh was pending";
    EXPECT_TRUE(SnapshotNow() == pending);

    write_patterns(4);  // the cache is behind the memory until the next frame
    std::vector<uint8_t> same = SnapshotNow();
    ASSERT_TRUE(Restore(same)) << Ombrix_StateMessage();
    EXPECT_TRUE(cache_is_decoded()) << "loaded over the same bytes while a refresh was pending";
}
