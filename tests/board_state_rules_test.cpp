// The rules a board's saved state must keep beyond each field's range: a variant that the
// image gives, banks on their boundaries, registers that index a table, narrower elements of
// an array. A candidate copy breaking one is refused by the field's name; the live state, and
// a candidate at the edge, pass.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "core/snapshot.h"
#include "core/statefields.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

struct RuleCase {
    const char *name;
    int board;
    uint8_t prg16, chr8;
    const char *field;    // the field to change, by its state-file name
    uint32_t element;     // which element of an array field
    int64_t value;        // what the candidate holds there
    const char *refused;  // the field the check names, or "" when the candidate passes
};

// clang-format off
const RuleCase kRules[] = {
    // Board 1: the bit counter stops at 4; a shift by more is not the board's.
    {"b1_count_4", 1, 8, 0, "Map1_Cnt", 0, 4, ""},
    {"b1_count_5", 1, 8, 0, "Map1_Cnt", 0, 5, "Map1_Cnt"},
    {"b1_count_290", 1, 8, 0, "Map1_Cnt", 0, 290, "Map1_Cnt"},
    {"b1_register_31", 1, 8, 0, "Map1_Regs", 3, 31, ""},
    {"b1_register_32", 1, 8, 0, "Map1_Regs", 3, 32, "Map1_Regs"},
    {"b1_latch_32", 1, 8, 0, "Map1_Latch", 0, 32, "Map1_Latch"},
    // The variant and the fixed pages are the image's: a state cannot switch them.
    {"b1_128k_as_512k", 1, 8, 0, "Map1_Size", 0, 1, "Map1_Size"},
    {"b1_512k_as_ordinary", 1, 32, 0, "Map1_Size", 0, 0, "Map1_Size"},
    {"b1_1024k_as_512k", 1, 64, 0, "Map1_Size", 0, 1, "Map1_Size"},
    {"b1_128k_fixed_pages_moved", 1, 8, 0, "Map1_HI1", 0, 30, "Map1_HI1"},
    {"b1_128k_last_page_moved", 1, 8, 0, "Map1_HI2", 0, 31, "Map1_HI2"},
    // The 256 KB block: one on the ordinary board, two on 512 KB, four on 1024 KB.
    {"b1_ordinary_block_1", 1, 128, 0, "Map1_256K_base", 0, 1, "Map1_256K_base"},
    {"b1_512k_block_1", 1, 32, 0, "Map1_256K_base", 0, 1, ""},
    {"b1_512k_block_2", 1, 32, 0, "Map1_256K_base", 0, 2, "Map1_256K_base"},
    {"b1_1024k_block_3", 1, 64, 0, "Map1_256K_base", 0, 3, ""},
    {"b1_1024k_block_4", 1, 64, 0, "Map1_256K_base", 0, 4, "Map1_256K_base"},
    {"b1_pad", 1, 8, 0, "Map1_Pad", 0, 1, "Map1_Pad"},

    // Board 5: the status holds its two flags only; a bit beside them would, once a flag is
    // set, give a value past the range.
    {"b5_status_both_flags", 5, 8, 0, "Map5_IRQ_Status", 0, 0xC0, ""},
    {"b5_status_low_bits", 5, 8, 0, "Map5_IRQ_Status", 0, 0x7F, "Map5_IRQ_Status"},
    {"b5_status_match_and_bit_0", 5, 8, 0, "Map5_IRQ_Status", 0, 0x81, "Map5_IRQ_Status"},

    // Boards 9 and 10: 4 KB banks on a four-page boundary, the latch in state $FD or $FE.
    {"b9_bank_252", 9, 8, 16, "latch1", 0, 252, ""},
    {"b9_bank_off_boundary", 9, 8, 16, "latch1", 1, 5, "latch1"},
    {"b9_state_fd", 9, 8, 16, "latch2", 2, 0xFD, ""},
    {"b9_state_fc", 9, 8, 16, "latch2", 2, 0xFC, "latch2"},
    {"b9_state_ff", 9, 8, 16, "latch2", 2, 0xFF, "latch2"},
    {"b10_bank_off_boundary", 10, 8, 16, "latch4", 0, 2, "latch4"},
    {"b10_state_zero", 10, 8, 16, "latch3", 2, 0, "latch3"},

    // Board 46: inner banks narrower than the outer ones.
    {"b46_outer_15", 46, 8, 16, "Map46_Regs", 0, 15, ""},
    {"b46_outer_16", 46, 8, 16, "Map46_Regs", 1, 16, "Map46_Regs"},
    {"b46_inner_program_1", 46, 8, 16, "Map46_Regs", 2, 1, ""},
    {"b46_inner_program_2", 46, 8, 16, "Map46_Regs", 2, 2, "Map46_Regs"},
    {"b46_inner_pattern_7", 46, 8, 16, "Map46_Regs", 3, 7, ""},
    {"b46_inner_pattern_8", 46, 8, 16, "Map46_Regs", 3, 8, "Map46_Regs"},

    // Board 68: the mirroring selector indexes four arrangements.
    {"b68_selector_3", 68, 8, 16, "Map68_Regs", 1, 3, ""},
    {"b68_selector_4", 68, 8, 16, "Map68_Regs", 1, 4, "Map68_Regs"},
    {"b68_page_255", 68, 8, 16, "Map68_Regs", 3, 255, ""},

    // Counters: the 16-bit count, the VRC control bits.
    {"b73_count_ffff", 73, 8, 0, "Map73_IRQ_Cnt", 0, 0xFFFF, ""},
    {"b73_count_10000", 73, 8, 0, "Map73_IRQ_Cnt", 0, 0x10000, "Map73_IRQ_Cnt"},
    {"b21_control_4", 21, 8, 16, "Map21_IRQ_Enable", 0, 4, "Map21_IRQ_Enable"},
    {"b24_control_3", 24, 8, 16, "Map24_IRQ_State", 0, 3, ""},
    {"b25_halves_16", 25, 8, 16, "Map25_VBank", 15, 16, "Map25_VBank"},
    {"b85_enable_2", 85, 8, 0, "Map85_IRQ_Enable", 0, 2, "Map85_IRQ_Enable"},
};
// clang-format on

// The registered struct holding the field, and the field; null when the board lists none.
const StateStruct *StructWith(const char *field, const StateField **found) {
    for (int i = 0; i < Snapshot_BoardStructCount(); ++i) {
        const StateStruct &s = Snapshot_BoardStruct(i);
        for (uint32_t k = 0; k < s.count; ++k)
            if (std::strcmp(s.fields[k].name, field) == 0) {
                *found = &s.fields[k];
                return &s;
            }
    }
    return nullptr;
}

// Stores v into element `element` (within the field) of the field in a copy of its struct.
void Put(std::vector<uint8_t> &copy, const StateField &f, uint32_t element, int64_t v) {
    uint8_t *at = copy.data() + f.offset + element * f.element;
    switch (f.element) {
        case 1: *at = static_cast<uint8_t>(v); break;
        case 2: {
            uint16_t x = static_cast<uint16_t>(v);
            std::memcpy(at, &x, sizeof x);
            break;
        }
        case 4: {
            uint32_t x = static_cast<uint32_t>(v);
            std::memcpy(at, &x, sizeof x);
            break;
        }
        default: std::memcpy(at, &v, sizeof v); break;
    }
}

class BoardStateRules : public testing::TestWithParam<RuleCase> {};

TEST_P(BoardStateRules, RefusedByNameOrPassed) {
    const RuleCase &c = GetParam();
    ASSERT_EQ(LoadImage(MakeBoardImage(c.board, c.prg16, c.chr8)), 0);
    const StateField *field = nullptr;
    const StateStruct *s = StructWith(c.field, &field);
    ASSERT_NE(s, nullptr) << "board " << c.board << " lists no " << c.field;
    ASSERT_EQ(StateStructOutside(*s, s->data), nullptr) << "the live state after the init";

    ASSERT_LT(c.element * field->element, field->size) << c.field << " has no such element";

    const uint8_t *live = static_cast<const uint8_t *>(s->data);
    std::vector<uint8_t> copy(live, live + s->size);
    const std::vector<uint8_t> before = copy;
    Put(copy, *field, c.element, c.value);
    ASSERT_NE(copy, before) << "the case changes nothing";
    const char *bad = StateStructOutside(*s, copy.data());
    EXPECT_EQ(std::string(bad ? bad : ""), c.refused);
    EXPECT_EQ(std::vector<uint8_t>(live, live + s->size), before) << "the check changed the game";
}

INSTANTIATE_TEST_SUITE_P(Table, BoardStateRules, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<RuleCase> &row) {
                             return std::string(row.param.name);
                         });

}  // namespace
