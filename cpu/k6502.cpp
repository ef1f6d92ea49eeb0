// The 6502 interpreter: flag tables, reset, interrupt lines and the burst runner.
#include "cpu/k6502.h"
#include <array>
#include "core/state.h"
#include "cpu/bus.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

namespace ombrix {

K6502_State Cpu;

namespace {

using S = K6502_State;
// A line's state is its idle level or the 0 a request stores; the wirings are 1, or 0 for
// the one board wired the other way until the loop's start sets them back.
constexpr StateField kFields[] = {
    STATE_VALUE(S, PC, "PC", 0, UINT16_MAX),
    STATE_VALUE(S, SP, "SP", 0, 255),
    STATE_VALUE(S, NMI_State, "NMI_State", 0, 1),
    STATE_VALUE(S, F, "F", 0, 255),
    STATE_VALUE(S, NMI_Wiring, "NMI_Wiring", 0, 1),
    STATE_VALUE(S, A, "A", 0, 255),
    STATE_VALUE(S, IRQ_State, "IRQ_State", 0, 1),
    STATE_VALUE(S, X, "X", 0, 255),
    STATE_VALUE(S, IRQ_Wiring, "IRQ_Wiring", 0, 1),
    STATE_VALUE(S, Y, "Y", 0, 255),
    STATE_VALUE(S, Pad, "K6502_Pad", 0, 0),
    STATE_VALUE(S, PassedClocks, "g_wPassedClocks", 0, UINT16_MAX),
};
STATE_TABLE_COVERS(S, kFields);

}  // namespace

const StateStruct K6502_Struct = STATE_STRUCT(Cpu, kFields, nullptr);

// The flag tables of the interface; the burst itself keeps N and Z as results (below) and
// computes C and V where an instruction sets them.
K6502_Tables K6502Tables;

namespace {
// The interpreter keeps N and Z as the last result `nz` (see Step's flags below): N when bit 7
// or bit 8 is set, Z when the low byte is 0. The N and Z bits of P for each value of it:
constexpr uint32_t NZ_N = 0x180;
constexpr auto kNZFlags = [] {
    std::array<uint8_t, 512> t{};
    for (uint32_t v = 0; v < t.size(); ++v)
        t[v] = static_cast<uint8_t>(((v & NZ_N) ? FLAG_N : 0) | ((v & 0xFF) ? 0 : FLAG_Z));
    return t;
}();
// ... and the lazy word that stands for the N and Z bits of each P: bit 8 for N, and a low
// byte of 0 for Z or 1 without.
constexpr auto kNZOfP = [] {
    std::array<uint16_t, 256> t{};
    for (uint32_t p = 0; p < t.size(); ++p)
        t[p] = static_cast<uint16_t>(((p & FLAG_N) << 1) | ((p & FLAG_Z) ? 0 : 1));
    return t;
}();
}  // namespace

// ADC, SBC and the rotate indexes use f & FLAG_C as the number 0 or 1, so FLAG_C has to stay bit
// 0.
static uint8_t CarryIf(bool set) { return set ? FLAG_C : 0; }

// Fills the tables and leaves no interrupt pending. The processor registers are not touched;
// K6502_Reset sets them.
void K6502_Init() {
    // This table has to be complete before the next loop starts, which looks up results ahead of
    // its own index: v = 0x01 already needs the entry for 0x02.
    for (int v = 0; v < 256; ++v) g_byTestTable[v] = v == 0 ? FLAG_Z : (v & 0x80) ? FLAG_N : 0;
    for (int v = 0; v < 256; ++v) {
        uint8_t asl = static_cast<uint8_t>(v << 1);
        uint8_t lsr = static_cast<uint8_t>(v >> 1);
        g_ASLTable[v][0] = asl;
        g_ASLTable[v][1] = CarryIf(v & 0x80) | g_byTestTable[asl];
        g_LSRTable[v][0] = lsr;
        g_LSRTable[v][1] = CarryIf(v & 0x01) | g_byTestTable[lsr];
        for (int carry = 0; carry < 2; ++carry) {
            // The carry enters at bit 0 for ROL and at bit 7 for ROR, while the bit pushed out
            // becomes the new C. For v = 0x81 with carry set, rol is 0x03 and ror is 0xC0, and
            // both set C.
            uint8_t rol = static_cast<uint8_t>(asl | carry);
            uint8_t ror = static_cast<uint8_t>((carry << 7) | lsr);
            g_ROLTable[carry * 256 + v][0] = rol;
            g_ROLTable[carry * 256 + v][1] = CarryIf(v & 0x80) | g_byTestTable[rol];
            g_RORTable[carry * 256 + v][0] = ror;
            g_RORTable[carry * 256 + v][1] = CarryIf(v & 0x01) | g_byTestTable[ror];
        }
    }
    NMI_State = NMI_Wiring = IRQ_State = IRQ_Wiring = 1;
    FrameIRQ_Request = 0;
}

// Changes the idle level of the two lines but leaves State alone, so a changed value counts as a
// pending request until K6502_Reset or a taken interrupt makes the pair equal again.
void K6502_Set_Int_Wiring(uint8_t nmi_wiring, uint8_t irq_wiring) {
    NMI_Wiring = nmi_wiring;
    IRQ_Wiring = irq_wiring;
}

void K6502_Reset() {
    PC = static_cast<uint16_t>(ROMBANK3[0x1FFC] | (ROMBANK3[0x1FFD] << 8));
    SP = 0xFF;
    F = FLAG_R | FLAG_I | FLAG_Z;
    A = X = Y = 0;
    IRQ_State = IRQ_Wiring;
    FrameIRQ_Request = 0;
    NMI_State = NMI_Wiring;
    g_wPassedClocks = 0;
}

// The burst keeps every register in a plain local (no lambda or pointer ever refers to one),
// so the compiler can hold them in machine registers across the whole loop; PUBLISH writes
// them back whenever control leaves for an I/O handler (the sound unit time-stamps its writes
// with g_wPassedClocks). Cycles are added after an instruction's accesses, so a store sees
// the count of the burst before the instruction; only an indexed read's page-crossing cycle
// comes before its read. The access macros are expressions over the scratch locals `ea`,
// `zp`, `lo`, `base_`, `pc_`, `io_`; none is used twice within one expression.
//
// The cycle budget counts down: `left` is the cycles still to run before the budget is
// reached, less one, so the test after each instruction is the sign of its own subtraction.
//
// Instruction and operand bytes come straight from the code window, the 2 KB of memory that
// holds PC (2 KB is the size of work RAM and its mirrors), through `ip`: the host address of
// the byte at PC, so a fetch is one comparison with the window's end and one load. PC itself
// is `ip` less the window record's `bias`, kept whether or not there is a window; `end` is 0
// when there is none, so that every fetch takes the slow path. Any call out of the loop may
// reach a board hook that re-points a bank, so after one (CALLED) the window stays only while
// its bank pointer holds what it held; otherwise the next fetch looks one up again.

// The flags live apart while the burst runs, each in the form its readers want: C as 0 or 1
// (`c`), N and Z as the value they were last set from (`nz`, below), and V, R, B, D and I in
// `f`, whose N, Z and C bits stay clear. P is put together only where something reads it
// whole: the pushes of PHP, BRK and the interrupts, the idle-loop record, and PUBLISH.
//
// `nz` is the last result: Z is set when its low byte is 0 and N when bit 7 is. BIT and a
// pulled P set N and Z independently, and for an N with a zero low byte bit 8 holds the N.
// Branches test it as it is. The value never exceeds 0x1FF (kNZFlags has an entry for each).
#define SETNZ(v) (nz = static_cast<uint8_t>(v))
#define N_SET() (nz & NZ_N)
#define Z_SET() (static_cast<uint8_t>(nz) == 0)
#define GET_P() static_cast<uint8_t>(f | c | kNZFlags[nz])
#define SET_P(p)                                               \
    do {                                                       \
        const uint8_t p_ = (p);                                \
        f = p_ & (FLAG_V | FLAG_R | FLAG_B | FLAG_D | FLAG_I); \
        c = p_ & FLAG_C;                                       \
        nz = kNZOfP[p_];                                       \
    } while (0)

// The published count is 16 bits wide, and the burst ends when that count reaches the budget:
// should it wrap past 65535 first (only a budget within an instruction of 65536 lets it), the
// wrapped count is below the budget again and the burst goes on from it.
#define CLOCKS() static_cast<uint16_t>(wClocks - 1 - left)
#define WRAPPED() (CLOCKS() < wClocks && (left = wClocks - 1 - CLOCKS(), true))

#define PC_NOW() static_cast<uint16_t>(ip - rec.win.bias)
#define PUBLISH()                                                                          \
    (PC = PC_NOW(), SP = sp, F = GET_P(), A = a, X = x, Y = y, g_wPassedClocks = CLOCKS(), \
     CHANGED())
// After a call out: the window goes if its bank pointer was re-pointed (a look-up now would
// find another window), else it stays what a look-up would find.
#define CALLED() (*rec.win.bank != rec.win.was ? (end = 0) : 0)

// Picture-unit register reads reach no board hook and look at no processor state, so they
// are made without publishing; games poll $2002 in tight loops. Reads of $2004 and $2007
// move an address and so change what the next read gives (DIRTY_PPU_READS): for the idle-loop
// test below they count as changes. A $2002 read clears the latch (and in vertical blank with
// the NMI off the name-table bits), which a second read finds done: what it returns does not
// depend on what it changes, so a loop polling it repeats exactly.
constexpr uint8_t DIRTY_PPU_READS = (1 << 4) | (1 << 7);
// The burst is built twice: without cheats the program ROM is read and fetched from as it is;
// with any active, every read of it passes the patch table and a patched page has no code
// window. The codes change only between bursts (at a vertical blank), so the choice is made
// once a burst, and a run without cheats pays nothing for them. An idle loop reads through
// the same path, so the pass it repeats saw the patched bytes (a patched page's fetches
// publish, which counts as a change, so a loop there is never skipped).
#define ROM_READ(ea)                                                 \
    (kCheats ? K6502_RomByte((ea), K6502_RomWindow(ea)[(ea)&0x1FFF]) \
             : K6502_RomWindow(ea)[(ea)&0x1FFF])
#define RD(addr)                                                                                 \
    (ea = static_cast<uint16_t>(addr),                                                           \
     ea < 0x2000    ? RAM[ea & 0x07FF]                                                           \
     : ea >= 0x8000 ? ROM_READ(ea)                                                               \
     : ea < 0x4000                                                                               \
         ? ((DIRTY_PPU_READS >> (ea & 7)) & 1 ? (CHANGED(), PpuLoad(ea)) : PPU_ReadRegister(ea)) \
     : ea >= 0x6000 ? K6502_CartridgeRamByte(ea)                                                 \
                    : (PUBLISH(), io_ = IoLoad(ea), CALLED(), io_))
// Stores to $8000-$FFFF go straight to the board (a board-register write is all the bus
// would make of them). A store the board lets wait (MapperPostKey) is only noted, replacing
// the one noted before: the next call out, a $2004 or $2007 read or the burst's end makes it
// (MakePosted), before anything can see it; for the idle-loop test it counts as a store. Such
// a key lies in $8000-$FFFF (Mapper_PostWrites), so it is tested before the address is.
// Cartridge RAM takes a store as the bus would, without a call, when no board hook listens.
#define WR(addr, v)                                                         \
    do {                                                                    \
        uint16_t w_ = static_cast<uint16_t>(addr);                          \
        uint8_t v_ = static_cast<uint8_t>(v);                               \
        if (w_ < 0x2000) {                                                  \
            RAM[w_ & 0x07FF] = v_;                                          \
            CHANGED();                                                      \
        } else if ((w_ & MapperPostMask) == MapperPostNow) {                \
            rec.posted_addr = w_;                                           \
            rec.posted_value = v_;                                          \
            CHANGED();                                                      \
        } else if (w_ >= 0x8000) {                                          \
            PUBLISH();                                                      \
            BoardStore(w_, v_);                                             \
            CALLED();                                                       \
        } else if (w_ >= 0x6000 && (ROM_SRAM || MapperSram == Map0_Sram)) { \
            SRAM[w_ & 0x1FFF] = v_;                                         \
            CHANGED();                                                      \
        } else {                                                            \
            PUBLISH();                                                      \
            IoStore(w_, v_);                                                \
            CALLED();                                                       \
        }                                                                   \
    } while (0)
// Stores into work RAM that bypass WR.
#define STORE_RAM(index, v) (RAM[index] = (v), CHANGED())
#define PUSH(v) (RAM[0x100 | sp] = static_cast<uint8_t>(v), CHANGED(), --sp)
#define PULL() (RAM[0x100 | ++sp])

// The window of PC (which may have run past $FFFF: it wraps): the last one again when PC is
// still in its page and its bank pointer still holds what it did, else one looked up anew.
#define REFILL()                                                     \
    (pc_ = PC_NOW(),                                                 \
     ((pc_ & 0xF800u) == rec.win.lo && *rec.win.bank == rec.win.was) \
         ? 0                                                         \
         : (LookUp<kCheats>(pc_, rec.win), 0),                       \
     end = rec.win.end, ip = rec.win.bias + pc_)
#define CODE(p) (*reinterpret_cast<const uint8_t *>(p))
#define FETCH()                         \
    ((ip < end || (REFILL(), ip < end)) \
         ? CODE(ip++)                   \
         : (PUBLISH(), ++ip, IoLoad(static_cast<uint16_t>(ip - 1 - rec.win.bias))))
// Both operand bytes at once when the window holds them both (one test, not two); else byte
// by byte, each refilling or going through the bus as FETCH does.
#define FETCH16()                                                                           \
    ((ip + 2 <= end) ? (ip += 2, static_cast<uint16_t>(CODE(ip - 2) | (CODE(ip - 1) << 8))) \
                     : (lo = FETCH(), static_cast<uint16_t>(lo | (FETCH() << 8))))
// A jump keeps the window when its target lies in it; else the next fetch looks one up.
#define GOTO(target)                                    \
    (ip = rec.win.bias + static_cast<uint16_t>(target), \
     ip - (end - 0x800) >= 0x800u ? (end = 0) : 0)
// The pointer of (zp),Y and the address of (zp,X), both from zero page in RAM.
#define ZP_WORD(n) static_cast<uint16_t>(RAM[n] | (RAM[static_cast<uint8_t>((n) + 1)] << 8))
#define PTR_ZP() (zp = FETCH(), ZP_WORD(zp))
#define EA_IZX() (zp = static_cast<uint8_t>(FETCH() + x), ZP_WORD(zp))
#define READ_INDEXED(base, index)                                 \
    (base_ = (base), ea = static_cast<uint16_t>(base_ + (index)), \
     left -= ((base_ ^ ea) & 0x100) ? 1 : 0, RD(ea))

#define INTERRUPT(vector, pushed_flags)  \
    do {                                 \
        PUSH(PC_NOW() >> 8);             \
        PUSH(PC_NOW() & 0xFF);           \
        PUSH(pushed_flags);              \
        f = (f & ~FLAG_D) | FLAG_I;      \
        uint8_t vlo_ = RD(vector);       \
        uint8_t vhi_ = RD((vector) + 1); \
        GOTO(vlo_ | (vhi_ << 8));        \
        left -= 7;                       \
    } while (0)

// Operand values of the reading instructions; each is evaluated exactly once.
#define IMM() FETCH()
#define ZP() RAM[FETCH()]
#define ZPX() RAM[static_cast<uint8_t>(FETCH() + x)]
#define ZPY() RAM[static_cast<uint8_t>(FETCH() + y)]
#define ABS() RD(FETCH16())
#define ABX() READ_INDEXED(FETCH16(), x)
#define ABY() READ_INDEXED(FETCH16(), y)
#define IZX() RD(EA_IZX())
#define IZY() READ_INDEXED(PTR_ZP(), y)

#define LDA(v)    \
    do {          \
        a = (v);  \
        SETNZ(a); \
    } while (0)
#define LDX(v)    \
    do {          \
        x = (v);  \
        SETNZ(x); \
    } while (0)
#define LDY(v)    \
    do {          \
        y = (v);  \
        SETNZ(y); \
    } while (0)
#define ORA(v)    \
    do {          \
        a |= (v); \
        SETNZ(a); \
    } while (0)
#define AND(v)    \
    do {          \
        a &= (v); \
        SETNZ(a); \
    } while (0)
#define EOR(v)    \
    do {          \
        a ^= (v); \
        SETNZ(a); \
    } while (0)

#define ADC(v)                                                                          \
    do {                                                                                \
        uint8_t o_ = (v);                                                               \
        const uint32_t s_ = a + o_ + c;                                                 \
        f = static_cast<uint8_t>((f & ~FLAG_V) | ((~(a ^ o_) & (a ^ s_) & 0x80) >> 1)); \
        c = s_ >> 8;                                                                    \
        a = static_cast<uint8_t>(s_);                                                   \
        SETNZ(a);                                                                       \
    } while (0)

// A - operand - borrow is A + (operand ^ 0xFF) + C, whose bit 8 is C afterwards (no borrow).
#define SBC(v)                                                                         \
    do {                                                                               \
        uint8_t o_ = (v);                                                              \
        const uint32_t s_ = a + (o_ ^ 0xFFu) + c;                                      \
        f = static_cast<uint8_t>((f & ~FLAG_V) | (((a ^ o_) & (a ^ s_) & 0x80) >> 1)); \
        c = s_ >> 8;                                                                   \
        a = static_cast<uint8_t>(s_);                                                  \
        SETNZ(a);                                                                      \
    } while (0)

#define CMP(reg, v)       \
    do {                  \
        uint8_t o_ = (v); \
        c = (reg) >= o_;  \
        SETNZ((reg)-o_);  \
    } while (0)

#define BIT(v)                                                   \
    do {                                                         \
        uint8_t o_ = (v);                                        \
        f = static_cast<uint8_t>((f & ~FLAG_V) | (o_ & FLAG_V)); \
        nz = (a & o_) | ((o_ & FLAG_N) << 1);                    \
    } while (0)

// In-place operations of the read-modify-write instructions, on A or on a memory byte.
// The bit shifted out becomes C; the one shifted in is 0 or the old C.
#define SHIFT(v, result, carry_out)   \
    do {                              \
        const uint32_t r_ = (result); \
        c = (carry_out);              \
        v = static_cast<uint8_t>(r_); \
        SETNZ(v);                     \
    } while (0)
#define ASL(v) SHIFT(v, v << 1, v >> 7)
#define LSR(v) SHIFT(v, v >> 1, v & 1u)
#define ROL(v) SHIFT(v, (v << 1) | c, v >> 7)
#define ROR(v) SHIFT(v, (c << 7) | (v >> 1), v & 1u)
#define INC(v)    \
    do {          \
        ++v;      \
        SETNZ(v); \
    } while (0)
#define DEC(v)    \
    do {          \
        --v;      \
        SETNZ(v); \
    } while (0)

#define RMW_RAM(zp_index, OP)    \
    do {                         \
        uint8_t z_ = (zp_index); \
        uint8_t m_ = RAM[z_];    \
        OP(m_);                  \
        STORE_RAM(z_, m_);       \
    } while (0)
#define RMW_BUS(address, OP)                           \
    do {                                               \
        uint16_t ea_ = static_cast<uint16_t>(address); \
        uint8_t m_ = RD(ea_);                          \
        OP(m_);                                        \
        WR(ea_, m_);                                   \
    } while (0)

// Idle loops. Interrupts are taken only at the start of a burst (and by CLI, which then
// pushes), and nothing outside the processor changes while a burst runs, so the machine's
// next instructions follow from PC, the registers and memory alone. When a backward jump
// arrives at the head of a loop with the same registers and flags as the last time, and
// nothing was stored, pushed or read with a side effect in between (CHANGED), every further
// pass repeats that one exactly: the passes that end before the burst does are skipped by
// adding their cycles, keeping the phase, and the rest runs as usual, so the burst ends on
// the same instruction with the same count. Any other arrival starts a new record. A change
// forgets the record (no PC is NO_LOOP). The flags are compared as P: a burst may start inside
// a loop with N and Z in another lazy form than the loop's own instructions leave.
//
// Most loops change something on every pass (a copy, a count in memory), so an arrival after a
// change only notes where it is (PC | SEEN), and the registers are recorded at the next arrival
// that follows no change. A burst starts with NEW_BURST, which records at the first arrival:
// a wait that a burst starts inside is skipped from its second arrival on.
constexpr uint32_t NO_LOOP = 0x10000;
constexpr uint32_t NEW_BURST = 0x20000;
constexpr uint32_t SEEN = 0x40000;
#define CHANGED() (rec.loop_pc = NO_LOOP)
#define SAME_ARRIVAL(pc)                                                             \
    (rec.loop_pc == (pc) && rec.loop_a == a && rec.loop_x == x && rec.loop_y == y && \
     rec.loop_sp == sp && rec.loop_p == GET_P())
#define RECORD_ARRIVAL(pc)                                                                 \
    (rec.loop_pc = (pc), rec.loop_a = a, rec.loop_x = x, rec.loop_y = y, rec.loop_sp = sp, \
     rec.loop_p = GET_P())
#define SKIP_PASSES(pass)              \
    do {                               \
        if (left >= 0) left %= (pass); \
    } while (0)
#define IDLE_LOOP()                                                   \
    do {                                                              \
        const uint32_t head_ = PC_NOW();                              \
        if (SAME_ARRIVAL(head_)) {                                    \
            SKIP_PASSES(static_cast<uint16_t>(rec.loop_left - left)); \
            rec.loop_left = left;                                     \
        } else if (rec.loop_pc == NO_LOOP) {                          \
            rec.loop_pc = head_ | SEEN;                               \
        } else {                                                      \
            RECORD_ARRIVAL(head_);                                    \
            rec.loop_left = left;                                     \
        }                                                             \
    } while (0)
// DEX or DEY then BNE back to it: a countdown. Each further pass takes the branch until the
// counter would reach 0, touches no memory and costs the same cycles, so the passes that end
// before the burst does are done at once; the flags are the DEX's or DEY's of the new count.
// (Another branch back to a DEX or DEY ends on another count, or never: those loops run.) A
// countdown's registers differ at every arrival, so it is no idle loop.
#define AT_COUNTDOWN() (ip < end && (CODE(ip) == 0xCA || CODE(ip) == 0x88))
#define COUNTDOWN(taken_cycles)                                           \
    do {                                                                  \
        if (left < 0) break;                                              \
        uint8_t &n_ = CODE(ip) == 0xCA ? x : y;                           \
        const uint16_t pass_ = static_cast<uint16_t>(2 + (taken_cycles)); \
        uint32_t m_ = static_cast<uint32_t>(left) / pass_;                \
        if (m_ > n_ - 1u) m_ = n_ - 1u;                                   \
        n_ = static_cast<uint8_t>(n_ - m_);                               \
        left -= static_cast<int32_t>(m_ * pass_);                         \
        SETNZ(n_);                                                        \
    } while (0)

// Not taken: the offset byte is skipped unread. Taken: 3 cycles, 4 into another page; a
// backward branch may close an idle loop. A target in the window is found from where the
// next instruction lies in it (`at_`; the window starts on a multiple of 0x800, so pages are
// counted alike), and as the two are at most a page apart, their pages differ exactly when
// bit 8 of the two offsets does. Any other target is reached through PC.
#define BRANCH(cond, counts_down)                                             \
    do {                                                                      \
        if (cond) {                                                           \
            const int8_t off_ = static_cast<int8_t>(FETCH());                 \
            const uintptr_t at_ = ip - (end - 0x800);                         \
            const uintptr_t to_ = at_ + off_;                                 \
            int taken_;                                                       \
            if (to_ < 0x800u) {                                               \
                ip += off_;                                                   \
                taken_ = 3 + static_cast<int>(((at_ ^ to_) >> 8) & 1);        \
            } else {                                                          \
                const uint16_t next_ = PC_NOW();                              \
                const uint16_t target_ = static_cast<uint16_t>(next_ + off_); \
                GOTO(target_);                                                \
                taken_ = ((target_ ^ next_) & 0xFF00) ? 4 : 3;                \
            }                                                                 \
            left -= taken_;                                                   \
            if (off_ < 0) {                                                   \
                if ((counts_down) && off_ == -3 && AT_COUNTDOWN())            \
                    COUNTDOWN(taken_);                                        \
                else                                                          \
                    IDLE_LOOP();                                              \
            }                                                                 \
        } else {                                                              \
            ++ip;                                                             \
            left -= 2;                                                        \
        }                                                                     \
    } while (0)

// Undocumented opcodes that step over their operand bytes without reading them.
#define SKIP(bytes, cycles) \
    do {                    \
        ip += (bytes);      \
        left -= (cycles);   \
    } while (0)

// Dispatch: with GNU C's labels as values each instruction ends by fetching the next opcode
// and jumping straight to its code; elsewhere the same code is the cases of one switch.
#if defined(__GNUC__) && !defined(OMBRIX_PORTABLE_DISPATCH)
#define K6502_THREADED 1
#define OPCODE(n) op_##n:
#define OPCODE_OTHER \
    op_other:
// The opcode's slow fetch (a new window, or the bus) is one block for all: a copy in every
// instruction's code costs the loop machine registers.
#define NEXT                            \
    do {                                \
        if (left < 0) goto done;        \
        if (ip >= end) goto fetch_slow; \
        goto *kDispatch[CODE(ip++)];    \
    } while (0)
#else
#define OPCODE(n) case 0x##n:
#define OPCODE_OTHER default:
#define NEXT break
#endif

namespace {

// The bank pointers behind the code windows; work RAM lies behind none, so kRamBank stands for
// it and never changes. A window under kNoBank (battery RAM's, and a page without one) is
// never kept: kNoBank holds nothing and such a record's `was` is kNeverHeld, which no pointer
// holds, so the page is looked up every time.
constexpr const uint8_t *kRamBank = Console.RAM;
constexpr uint8_t *const *kRomBanks[4] = {&Console.ROMBANK0, &Console.ROMBANK1, &Console.ROMBANK2,
                                          &Console.ROMBANK3};
constexpr const uint8_t *kNoBank = nullptr;
const uint8_t *const kNeverHeld = reinterpret_cast<const uint8_t *>(&kNoBank);

// The code window of one 2 KB page and where its bytes come from: a board hook reached by
// a call out of the burst may re-point a bank, so after one (and at the start of the next
// burst) the window is looked at again, and kept when the bank pointer it lies in still holds
// what it held. The register pages and (with cheats) a patched page have none: `end` 0 sends
// every fetch there through the bus. Battery RAM's window is looked up anew each time, as
// which memory it is depends on the image. `bank` and `was` lie apart: as neighbours the
// compiler builds their pairs of values in vector registers at the start of every burst.
constexpr uint32_t NO_PAGE = 0x10000;  // a `lo` no PC has
struct CodeWindow {
    const uint8_t *const *bank = &kNoBank;  // the bank pointer it lies in
    uintptr_t end = 0;                      // one past its last byte (a host address)
    uintptr_t bias = 0;                     // host address minus processor address
    const uint8_t *was = kNeverHeld;        // what the bank pointer held
    uint32_t lo = NO_PAGE;                  // its first processor address
};

// What the burst keeps in memory rather than in machine registers, being needed only now and
// then: the code window's record, and the idle-loop record (where and with what registers a
// backward jump last arrived, and the count then; no record once anything changed since),
// which lives for one burst. Not console state: the window, kept from burst to burst, is
// checked before it is used.
struct BurstRecord {
    CodeWindow win;
    uint32_t loop_pc = NEW_BURST;
    int32_t loop_left = 0;
    uint8_t loop_a = 0, loop_x = 0, loop_y = 0, loop_sp = 0, loop_p = 0;
    // The board store waiting to be made; its address is at least $8000, 0 when none waits.
    uint16_t posted_addr = 0;
    uint8_t posted_value = 0;
};
BurstRecord K6502Burst;

// The noted board store, if any, made now.
inline void MakePosted() {
    BurstRecord &rec = K6502Burst;
    const uint16_t addr = rec.posted_addr;
    if (addr == 0) return;
    rec.posted_addr = 0;
    MapperWrite(addr, rec.posted_value);
}

// ... at the end of the burst, out of line: a call there costs the instruction loop machine
// registers.
[[gnu::noinline]] void MakeLastPosted() { MakePosted(); }

// The calls out of the burst, each making the noted store first. Out of line, so that the
// instruction loop's code around them is the one call it would be without noted stores.
[[gnu::noinline]] uint8_t IoLoad(uint16_t wAddr) {
    MakePosted();
    return K6502_ReadIO(wAddr);
}
[[gnu::noinline]] void IoStore(uint16_t wAddr, uint8_t byData) {
    MakePosted();
    K6502_WriteIO(wAddr, byData);
}
// $2004 and $2007: $2007 reads pattern memory through the slots.
[[gnu::noinline]] uint8_t PpuLoad(uint16_t wAddr) {
    MakePosted();
    return PPU_ReadRegister(wAddr);
}
// A store to the board that may not wait (it may change which stores may: the board keeps
// MapperPostNow).
[[gnu::noinline]] void BoardStore(uint16_t wAddr, uint8_t byData) {
    MakePosted();
    MapperWrite(wAddr, byData);
}

// The window of the page holding pc, from the bank globals as they are now.
template <bool kCheats>
K6502_ALWAYS_INLINE inline void LookUp(uint16_t pc, CodeWindow &w) {
    const uint8_t *base = nullptr;
    w.bank = &kNoBank;
    w.was = kNeverHeld;
    if (pc >= 0x8000) {
        if (!kCheats || !((Cheats_Pages >> ((pc >> 11) & 15)) & 1)) {
            w.bank = kRomBanks[(pc >> 13) & 3];
            w.was = *w.bank;
            base = w.was + (pc & 0x1800u);
        }
    } else if (pc < 0x2000) {
        w.bank = &kRamBank;
        w.was = base = RAM;
    } else if (pc >= 0x6000) {
        base = (ROM_SRAM ? SRAM : SRAMBANK) + (pc & 0x1800u);
    }
    w.lo = pc & 0xF800u;
    w.end = base ? reinterpret_cast<uintptr_t>(base) + 0x800 : 0;
    w.bias = reinterpret_cast<uintptr_t>(base) - w.lo;
}

template <bool kCheats>
void Step(uint16_t wClocks) {
    uint8_t sp = SP, f = 0, a = A, x = X, y = Y;
    uint32_t c = 0, nz = 0;
    SET_P(F);
    // The cycles still to run in this burst, less one: each instruction subtracts its own, and
    // the burst ends once that goes below 0. The count the rest of the console sees is CLOCKS.
    int32_t left = int32_t{wClocks} - 1 - g_wPassedClocks;

    // The first fetch takes the last burst's window again if it still holds PC, else looks
    // one up; a window taken without cheats may lie on a page a cheat now patches.
    BurstRecord &rec = K6502Burst;
    rec.loop_pc = NEW_BURST;
    if (kCheats) rec.win.lo = NO_PAGE;
    uintptr_t ip = rec.win.bias + PC, end = 0;
    uint16_t pc_;
    uint16_t ea, base_;
    uint8_t zp, lo, io_;

    if (NMI_State != NMI_Wiring) {
        NMI_State = NMI_Wiring;
        INTERRUPT(0xFFFA, GET_P() & ~FLAG_B);
    } else if ((IRQ_State != IRQ_Wiring || FrameIRQ_Request) && !(f & FLAG_I)) {
        IRQ_State = IRQ_Wiring;
        FrameIRQ_Request = 0;
        INTERRUPT(0xFFFE, GET_P() & ~FLAG_B);
    }

    // clang-format off
#if defined(K6502_THREADED)
    // One indirect jump per instruction, from the end of the one before.
    static const void *const kDispatch[256] = {
        &&op_00, &&op_01, &&op_other, &&op_other, &&op_04, &&op_05, &&op_06, &&op_other,
        &&op_08, &&op_09, &&op_0A, &&op_other, &&op_0C, &&op_0D, &&op_0E, &&op_other,
        &&op_10, &&op_11, &&op_other, &&op_other, &&op_14, &&op_15, &&op_16, &&op_other,
        &&op_18, &&op_19, &&op_1A, &&op_other, &&op_1C, &&op_1D, &&op_1E, &&op_other,
        &&op_20, &&op_21, &&op_other, &&op_other, &&op_24, &&op_25, &&op_26, &&op_other,
        &&op_28, &&op_29, &&op_2A, &&op_other, &&op_2C, &&op_2D, &&op_2E, &&op_other,
        &&op_30, &&op_31, &&op_other, &&op_other, &&op_34, &&op_35, &&op_36, &&op_other,
        &&op_38, &&op_39, &&op_3A, &&op_other, &&op_3C, &&op_3D, &&op_3E, &&op_other,
        &&op_40, &&op_41, &&op_other, &&op_other, &&op_44, &&op_45, &&op_46, &&op_other,
        &&op_48, &&op_49, &&op_4A, &&op_other, &&op_4C, &&op_4D, &&op_4E, &&op_other,
        &&op_50, &&op_51, &&op_other, &&op_other, &&op_54, &&op_55, &&op_56, &&op_other,
        &&op_58, &&op_59, &&op_5A, &&op_other, &&op_5C, &&op_5D, &&op_5E, &&op_other,
        &&op_60, &&op_61, &&op_other, &&op_other, &&op_64, &&op_65, &&op_66, &&op_other,
        &&op_68, &&op_69, &&op_6A, &&op_other, &&op_6C, &&op_6D, &&op_6E, &&op_other,
        &&op_70, &&op_71, &&op_other, &&op_other, &&op_74, &&op_75, &&op_76, &&op_other,
        &&op_78, &&op_79, &&op_7A, &&op_other, &&op_7C, &&op_7D, &&op_7E, &&op_other,
        &&op_80, &&op_81, &&op_82, &&op_other, &&op_84, &&op_85, &&op_86, &&op_other,
        &&op_88, &&op_89, &&op_8A, &&op_other, &&op_8C, &&op_8D, &&op_8E, &&op_other,
        &&op_90, &&op_91, &&op_other, &&op_other, &&op_94, &&op_95, &&op_96, &&op_other,
        &&op_98, &&op_99, &&op_9A, &&op_other, &&op_other, &&op_9D, &&op_other, &&op_other,
        &&op_A0, &&op_A1, &&op_A2, &&op_other, &&op_A4, &&op_A5, &&op_A6, &&op_other,
        &&op_A8, &&op_A9, &&op_AA, &&op_other, &&op_AC, &&op_AD, &&op_AE, &&op_other,
        &&op_B0, &&op_B1, &&op_other, &&op_other, &&op_B4, &&op_B5, &&op_B6, &&op_other,
        &&op_B8, &&op_B9, &&op_BA, &&op_other, &&op_BC, &&op_BD, &&op_BE, &&op_other,
        &&op_C0, &&op_C1, &&op_C2, &&op_other, &&op_C4, &&op_C5, &&op_C6, &&op_other,
        &&op_C8, &&op_C9, &&op_CA, &&op_other, &&op_CC, &&op_CD, &&op_CE, &&op_other,
        &&op_D0, &&op_D1, &&op_other, &&op_other, &&op_D4, &&op_D5, &&op_D6, &&op_other,
        &&op_D8, &&op_D9, &&op_DA, &&op_other, &&op_DC, &&op_DD, &&op_DE, &&op_other,
        &&op_E0, &&op_E1, &&op_E2, &&op_other, &&op_E4, &&op_E5, &&op_E6, &&op_other,
        &&op_E8, &&op_E9, &&op_EA, &&op_other, &&op_EC, &&op_ED, &&op_EE, &&op_other,
        &&op_F0, &&op_F1, &&op_other, &&op_other, &&op_F4, &&op_F5, &&op_F6, &&op_other,
        &&op_F8, &&op_F9, &&op_FA, &&op_other, &&op_FC, &&op_FD, &&op_FE, &&op_other,
    };
    NEXT;
#else
    for (;;) {
    while (left >= 0) {
        switch (FETCH()) {
#endif
        // Loads.
        OPCODE(A9) LDA(IMM()); left -= 2; NEXT;
        OPCODE(A5) LDA(ZP()); left -= 3; NEXT;
        OPCODE(B5) LDA(ZPX()); left -= 4; NEXT;
        OPCODE(AD) LDA(ABS()); left -= 4; NEXT;
        OPCODE(BD) LDA(ABX()); left -= 4; NEXT;
        OPCODE(B9) LDA(ABY()); left -= 4; NEXT;
        OPCODE(A1) LDA(IZX()); left -= 6; NEXT;
        OPCODE(B1) LDA(IZY()); left -= 5; NEXT;
        OPCODE(A2) LDX(IMM()); left -= 2; NEXT;
        OPCODE(A6) LDX(ZP()); left -= 3; NEXT;
        OPCODE(B6) LDX(ZPY()); left -= 4; NEXT;
        OPCODE(AE) LDX(ABS()); left -= 4; NEXT;
        OPCODE(BE) LDX(ABY()); left -= 4; NEXT;
        OPCODE(A0) LDY(IMM()); left -= 2; NEXT;
        OPCODE(A4) LDY(ZP()); left -= 3; NEXT;
        OPCODE(B4) LDY(ZPX()); left -= 4; NEXT;
        OPCODE(AC) LDY(ABS()); left -= 4; NEXT;
        OPCODE(BC) LDY(ABX()); left -= 4; NEXT;

        // Stores never read their target.
        OPCODE(85) STORE_RAM(FETCH(), a); left -= 3; NEXT;
        OPCODE(95) STORE_RAM(static_cast<uint8_t>(FETCH() + x), a); left -= 4; NEXT;
        OPCODE(8D) WR(FETCH16(), a); left -= 4; NEXT;
        OPCODE(9D) WR(FETCH16() + x, a); left -= 5; NEXT;
        OPCODE(99) WR(FETCH16() + y, a); left -= 5; NEXT;
        OPCODE(81) WR(EA_IZX(), a); left -= 6; NEXT;
        OPCODE(91) WR(PTR_ZP() + y, a); left -= 6; NEXT;
        OPCODE(86) STORE_RAM(FETCH(), x); left -= 3; NEXT;
        OPCODE(96) STORE_RAM(static_cast<uint8_t>(FETCH() + y), x); left -= 4; NEXT;
        OPCODE(8E) WR(FETCH16(), x); left -= 4; NEXT;
        OPCODE(84) STORE_RAM(FETCH(), y); left -= 3; NEXT;
        OPCODE(94) STORE_RAM(static_cast<uint8_t>(FETCH() + x), y); left -= 4; NEXT;
        OPCODE(8C) WR(FETCH16(), y); left -= 4; NEXT;

        // Logic and arithmetic.
        OPCODE(09) ORA(IMM()); left -= 2; NEXT;
        OPCODE(05) ORA(ZP()); left -= 3; NEXT;
        OPCODE(15) ORA(ZPX()); left -= 4; NEXT;
        OPCODE(0D) ORA(ABS()); left -= 4; NEXT;
        OPCODE(1D) ORA(ABX()); left -= 4; NEXT;
        OPCODE(19) ORA(ABY()); left -= 4; NEXT;
        OPCODE(01) ORA(IZX()); left -= 6; NEXT;
        OPCODE(11) ORA(IZY()); left -= 5; NEXT;
        OPCODE(29) AND(IMM()); left -= 2; NEXT;
        OPCODE(25) AND(ZP()); left -= 3; NEXT;
        OPCODE(35) AND(ZPX()); left -= 4; NEXT;
        OPCODE(2D) AND(ABS()); left -= 4; NEXT;
        OPCODE(3D) AND(ABX()); left -= 4; NEXT;
        OPCODE(39) AND(ABY()); left -= 4; NEXT;
        OPCODE(21) AND(IZX()); left -= 6; NEXT;
        OPCODE(31) AND(IZY()); left -= 5; NEXT;
        OPCODE(49) EOR(IMM()); left -= 2; NEXT;
        OPCODE(45) EOR(ZP()); left -= 3; NEXT;
        OPCODE(55) EOR(ZPX()); left -= 4; NEXT;
        OPCODE(4D) EOR(ABS()); left -= 4; NEXT;
        OPCODE(5D) EOR(ABX()); left -= 4; NEXT;
        OPCODE(59) EOR(ABY()); left -= 4; NEXT;
        OPCODE(41) EOR(IZX()); left -= 6; NEXT;
        OPCODE(51) EOR(IZY()); left -= 5; NEXT;
        OPCODE(69) ADC(IMM()); left -= 2; NEXT;
        OPCODE(65) ADC(ZP()); left -= 3; NEXT;
        OPCODE(75) ADC(ZPX()); left -= 4; NEXT;
        OPCODE(6D) ADC(ABS()); left -= 4; NEXT;
        OPCODE(7D) ADC(ABX()); left -= 4; NEXT;
        OPCODE(79) ADC(ABY()); left -= 4; NEXT;
        OPCODE(61) ADC(IZX()); left -= 6; NEXT;
        OPCODE(71) ADC(IZY()); left -= 5; NEXT;
        OPCODE(E9) SBC(IMM()); left -= 2; NEXT;
        OPCODE(E5) SBC(ZP()); left -= 3; NEXT;
        OPCODE(F5) SBC(ZPX()); left -= 4; NEXT;
        OPCODE(ED) SBC(ABS()); left -= 4; NEXT;
        OPCODE(FD) SBC(ABX()); left -= 4; NEXT;
        OPCODE(F9) SBC(ABY()); left -= 4; NEXT;
        OPCODE(E1) SBC(IZX()); left -= 6; NEXT;
        OPCODE(F1) SBC(IZY()); left -= 5; NEXT;

        // Comparisons and BIT.
        OPCODE(C9) CMP(a, IMM()); left -= 2; NEXT;
        OPCODE(C5) CMP(a, ZP()); left -= 3; NEXT;
        OPCODE(D5) CMP(a, ZPX()); left -= 4; NEXT;
        OPCODE(CD) CMP(a, ABS()); left -= 4; NEXT;
        OPCODE(DD) CMP(a, ABX()); left -= 4; NEXT;
        OPCODE(D9) CMP(a, ABY()); left -= 4; NEXT;
        OPCODE(C1) CMP(a, IZX()); left -= 6; NEXT;
        OPCODE(D1) CMP(a, IZY()); left -= 5; NEXT;
        OPCODE(E0) CMP(x, IMM()); left -= 2; NEXT;
        OPCODE(E4) CMP(x, ZP()); left -= 3; NEXT;
        OPCODE(EC) CMP(x, ABS()); left -= 4; NEXT;
        OPCODE(C0) CMP(y, IMM()); left -= 2; NEXT;
        OPCODE(C4) CMP(y, ZP()); left -= 3; NEXT;
        OPCODE(CC) CMP(y, ABS()); left -= 4; NEXT;
        OPCODE(24) BIT(ZP()); left -= 3; NEXT;
        OPCODE(2C) BIT(ABS()); left -= 4; NEXT;

        // Read-modify-write: one read, one write.
        OPCODE(0A) ASL(a); left -= 2; NEXT;
        OPCODE(06) RMW_RAM(FETCH(), ASL); left -= 5; NEXT;
        OPCODE(16) RMW_RAM(FETCH() + x, ASL); left -= 6; NEXT;
        OPCODE(0E) RMW_BUS(FETCH16(), ASL); left -= 6; NEXT;
        OPCODE(1E) RMW_BUS(FETCH16() + x, ASL); left -= 7; NEXT;
        OPCODE(4A) LSR(a); left -= 2; NEXT;
        OPCODE(46) RMW_RAM(FETCH(), LSR); left -= 5; NEXT;
        OPCODE(56) RMW_RAM(FETCH() + x, LSR); left -= 6; NEXT;
        OPCODE(4E) RMW_BUS(FETCH16(), LSR); left -= 6; NEXT;
        OPCODE(5E) RMW_BUS(FETCH16() + x, LSR); left -= 7; NEXT;
        OPCODE(2A) ROL(a); left -= 2; NEXT;
        OPCODE(26) RMW_RAM(FETCH(), ROL); left -= 5; NEXT;
        OPCODE(36) RMW_RAM(FETCH() + x, ROL); left -= 6; NEXT;
        OPCODE(2E) RMW_BUS(FETCH16(), ROL); left -= 6; NEXT;
        OPCODE(3E) RMW_BUS(FETCH16() + x, ROL); left -= 7; NEXT;
        OPCODE(6A) ROR(a); left -= 2; NEXT;
        OPCODE(66) RMW_RAM(FETCH(), ROR); left -= 5; NEXT;
        OPCODE(76) RMW_RAM(FETCH() + x, ROR); left -= 6; NEXT;
        OPCODE(6E) RMW_BUS(FETCH16(), ROR); left -= 6; NEXT;
        OPCODE(7E) RMW_BUS(FETCH16() + x, ROR); left -= 7; NEXT;
        OPCODE(E6) RMW_RAM(FETCH(), INC); left -= 5; NEXT;
        OPCODE(F6) RMW_RAM(FETCH() + x, INC); left -= 6; NEXT;
        OPCODE(EE) RMW_BUS(FETCH16(), INC); left -= 6; NEXT;
        OPCODE(FE) RMW_BUS(FETCH16() + x, INC); left -= 7; NEXT;
        OPCODE(C6) RMW_RAM(FETCH(), DEC); left -= 5; NEXT;
        OPCODE(D6) RMW_RAM(FETCH() + x, DEC); left -= 6; NEXT;
        OPCODE(CE) RMW_BUS(FETCH16(), DEC); left -= 6; NEXT;
        OPCODE(DE) RMW_BUS(FETCH16() + x, DEC); left -= 7; NEXT;

        // Register steps and transfers.
        OPCODE(E8) INC(x); left -= 2; NEXT;
        OPCODE(C8) INC(y); left -= 2; NEXT;
        OPCODE(CA) DEC(x); left -= 2; NEXT;
        OPCODE(88) DEC(y); left -= 2; NEXT;
        OPCODE(AA) LDX(a); left -= 2; NEXT;
        OPCODE(A8) LDY(a); left -= 2; NEXT;
        OPCODE(8A) LDA(x); left -= 2; NEXT;
        OPCODE(98) LDA(y); left -= 2; NEXT;
        OPCODE(BA) LDX(sp); left -= 2; NEXT;
        OPCODE(9A) sp = x; left -= 2; NEXT;

        // Flags. CLI takes an IRQ that was held back by I at once, inside this burst.
        OPCODE(18) c = 0; left -= 2; NEXT;
        OPCODE(38) c = 1; left -= 2; NEXT;
        OPCODE(D8) f &= ~FLAG_D; left -= 2; NEXT;
        OPCODE(F8) f |= FLAG_D; left -= 2; NEXT;
        OPCODE(B8) f &= ~FLAG_V; left -= 2; NEXT;
        OPCODE(78) f |= FLAG_I; left -= 2; NEXT;
        OPCODE(58) {
            bool was_masked = f & FLAG_I;
            f &= ~FLAG_I;
            if (was_masked && (IRQ_State != IRQ_Wiring || FrameIRQ_Request)) {
                IRQ_State = IRQ_Wiring;
                FrameIRQ_Request = 0;
                INTERRUPT(0xFFFE, GET_P() & ~FLAG_B);
            }
            left -= 2;
            NEXT;
        }

        // Stack. B is set in F itself by PHP, and PLP/RTI force R.
        OPCODE(48) PUSH(a); left -= 3; NEXT;
        OPCODE(08) f |= FLAG_B; PUSH(GET_P()); left -= 3; NEXT;
        OPCODE(68) LDA(PULL()); left -= 4; NEXT;
        OPCODE(28) SET_P(PULL() | FLAG_R); left -= 4; NEXT;

        // Jumps, calls and returns.
        OPCODE(4C) {
            uint16_t target = FETCH16();
            const bool back = target < PC_NOW();
            GOTO(target);
            left -= 3;
            if (back) IDLE_LOOP();
            NEXT;
        }
        OPCODE(6C) {
            uint16_t p = FETCH16();
            uint8_t low = RD(p);
            // The pointer's high byte does not carry: ($xxFF) wraps within its page.
            uint8_t hi = RD((p & 0xFF00) | ((p + 1) & 0x00FF));
            GOTO(low | (hi << 8));
            left -= 5;
            NEXT;
        }
        OPCODE(20) {
            uint8_t low = FETCH();
            uint8_t hi = RD(PC_NOW());
            const uint16_t pc = PC_NOW();
            PUSH(pc >> 8);
            PUSH(pc & 0xFF);
            GOTO(low | (hi << 8));
            left -= 6;
            NEXT;
        }
        OPCODE(60) {
            uint8_t low = PULL();
            uint8_t hi = PULL();
            GOTO((low | (hi << 8)) + 1);
            left -= 6;
            NEXT;
        }
        OPCODE(40) {
            SET_P(PULL() | FLAG_R);
            uint8_t low = PULL();
            uint8_t hi = PULL();
            GOTO(low | (hi << 8));
            left -= 6;
            NEXT;
        }
        OPCODE(00)
            ++ip;
            f |= FLAG_B;
            INTERRUPT(0xFFFE, GET_P());
            NEXT;

        // Branches.
        OPCODE(10) BRANCH(!N_SET(), false); NEXT;
        OPCODE(30) BRANCH(N_SET(), false); NEXT;
        OPCODE(50) BRANCH(!(f & FLAG_V), false); NEXT;
        OPCODE(70) BRANCH(f & FLAG_V, false); NEXT;
        OPCODE(90) BRANCH(!c, false); NEXT;
        OPCODE(B0) BRANCH(c, false); NEXT;
        OPCODE(D0) BRANCH(!Z_SET(), true); NEXT;
        OPCODE(F0) BRANCH(Z_SET(), false); NEXT;

        OPCODE(EA) left -= 2; NEXT;

        // Undocumented no-operations with operands.
        OPCODE(80) OPCODE(82) OPCODE(89) OPCODE(C2) OPCODE(E2) SKIP(1, 2); NEXT;
        OPCODE(04) OPCODE(44) OPCODE(64) SKIP(1, 3); NEXT;
        OPCODE(14) OPCODE(34) OPCODE(54) OPCODE(74) OPCODE(D4) OPCODE(F4) SKIP(1, 4); NEXT;
        OPCODE(0C) OPCODE(1C) OPCODE(3C) OPCODE(5C) OPCODE(7C) OPCODE(DC) OPCODE(FC)
            SKIP(2, 4);
            NEXT;
        OPCODE(1A) OPCODE(3A) OPCODE(5A) OPCODE(7A) OPCODE(DA) OPCODE(FA) SKIP(0, 2); NEXT;

        // Every other undocumented opcode: one byte, two cycles, nothing else.
        OPCODE_OTHER left -= 2; NEXT;
#if defined(K6502_THREADED)
fetch_slow:
    goto *kDispatch[FETCH()];
done:
    if (WRAPPED()) goto *kDispatch[FETCH()];
#else
        }
    }
    if (!WRAPPED()) break;
    }
#endif
    // clang-format on

    PUBLISH();
    g_wPassedClocks = static_cast<uint16_t>(-1 - left);
    // The line is drawn, and anything else may look, once the burst is over.
    if (rec.posted_addr) MakeLastPosted();
}

}  // namespace

void K6502_Step(uint16_t wClocks) {
    if (__builtin_expect(Cheats_Pages != 0, 0))
        Step<true>(wClocks);
    else
        Step<false>(wClocks);
}

}  // namespace ombrix
