// The 6502 interpreter: flag tables, reset, interrupt lines and the burst runner.
#include "cpu/k6502.h"
#include "core/state.h"
#include "cpu/bus.h"

namespace ombrix {

uint16_t PC;
uint8_t SP, F, A, X, Y;
uint8_t NMI_State, NMI_Wiring, IRQ_State, IRQ_Wiring;
uint16_t g_wPassedClocks;

uint8_t g_byTestTable[256];
uint8_t g_ASLTable[256][2];
uint8_t g_LSRTable[256][2];
uint8_t g_ROLTable[512][2];
uint8_t g_RORTable[512][2];

static uint8_t CarryIf(bool set) { return set ? FLAG_C : 0; }

void K6502_Init() {
    for (int v = 0; v < 256; ++v)
        g_byTestTable[v] = v == 0 ? FLAG_Z : (v & 0x80) ? FLAG_N : 0;
    for (int v = 0; v < 256; ++v) {
        uint8_t asl = static_cast<uint8_t>(v << 1);
        uint8_t lsr = static_cast<uint8_t>(v >> 1);
        g_ASLTable[v][0] = asl;
        g_ASLTable[v][1] = CarryIf(v & 0x80) | g_byTestTable[asl];
        g_LSRTable[v][0] = lsr;
        g_LSRTable[v][1] = CarryIf(v & 0x01) | g_byTestTable[lsr];
        for (int carry = 0; carry < 2; ++carry) {
            uint8_t rol = static_cast<uint8_t>(asl | carry);
            uint8_t ror = static_cast<uint8_t>((carry << 7) | lsr);
            g_ROLTable[carry * 256 + v][0] = rol;
            g_ROLTable[carry * 256 + v][1] = CarryIf(v & 0x80) | g_byTestTable[rol];
            g_RORTable[carry * 256 + v][0] = ror;
            g_RORTable[carry * 256 + v][1] = CarryIf(v & 0x01) | g_byTestTable[ror];
        }
    }
    NMI_State = NMI_Wiring = IRQ_State = IRQ_Wiring = 1;
}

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
    NMI_State = NMI_Wiring;
    g_wPassedClocks = 0;
}

// The burst keeps every register in a plain local (no lambda or pointer ever refers to one),
// so the compiler can hold them in machine registers across the whole loop; PUBLISH writes
// them back whenever control leaves for an I/O handler (the sound unit time-stamps its writes
// with g_wPassedClocks). Cycles are added after an instruction's accesses, so a store sees
// the count of the burst before the instruction; only an indexed read's page-crossing cycle
// comes before its read. The access macros are expressions over the scratch locals `ea`,
// `zp`, `lo`, `base_`; none is used twice within one expression.
//
// Instruction and operand bytes come straight from `code`, the 2 KB of memory that holds PC
// (`code_page` = PC >> 11, -1 for none; 2 KB is the size of work RAM and its mirrors). Any call out of the loop may reach a board hook
// that re-points a window, so PUBLISH drops the window and the next fetch looks it up again
// from the bank globals.

#define PUBLISH() \
    (PC = pc, SP = sp, F = f, A = a, X = x, Y = y, g_wPassedClocks = clk, code_page = -1)

#define RD(addr)                                                                      \
    (ea = static_cast<uint16_t>(addr),                                                \
     ea < 0x2000 ? RAM[ea & 0x07FF]                                                   \
     : ea >= 0x8000 ? K6502_RomWindow(ea)[ea & 0x1FFF]                                \
                    : (PUBLISH(), K6502_ReadIO(ea)))
#define WR(addr, v)                                                                   \
    do {                                                                              \
        uint16_t w_ = static_cast<uint16_t>(addr);                                    \
        uint8_t v_ = static_cast<uint8_t>(v);                                         \
        if (w_ < 0x2000) {                                                            \
            RAM[w_ & 0x07FF] = v_;                                                    \
        } else {                                                                      \
            PUBLISH();                                                                \
            K6502_WriteIO(w_, v_);                                                    \
        }                                                                             \
    } while (0)
#define PUSH(v) (RAM[0x100 | sp] = static_cast<uint8_t>(v), --sp)
#define PULL() (RAM[0x100 | ++sp])

// The register pages have no window: a fetch there goes through the bus each time.
#define REFILL() \
    ((code = K6502_CodeWindow(pc)) != nullptr && (code_page = pc >> 11, true))
#define FETCH()                                                                       \
    (((pc >> 11) == code_page || REFILL()) ? code[pc++ & 0x07FF]                      \
                                           : (PUBLISH(), ++pc, K6502_ReadIO(static_cast<uint16_t>(pc - 1))))
#define FETCH16() (lo = FETCH(), static_cast<uint16_t>(lo | (FETCH() << 8)))
// The pointer of (zp),Y and the address of (zp,X), both from zero page in RAM.
#define PTR_ZP() (zp = FETCH(), static_cast<uint16_t>(RAM[zp] | (RAM[static_cast<uint8_t>(zp + 1)] << 8)))
#define EA_IZX() \
    (zp = static_cast<uint8_t>(FETCH() + x), static_cast<uint16_t>(RAM[zp] | (RAM[static_cast<uint8_t>(zp + 1)] << 8)))
#define READ_INDEXED(base, index)                                                     \
    (base_ = (base), ea = static_cast<uint16_t>(base_ + (index)),                     \
     clk += ((base_ ^ ea) & 0x100) ? 1 : 0, RD(ea))

#define INTERRUPT(vector, pushed_flags)                  \
    do {                                                 \
        PUSH(pc >> 8);                                   \
        PUSH(pc & 0xFF);                                 \
        PUSH(pushed_flags);                              \
        f = (f & ~FLAG_D) | FLAG_I;                      \
        uint8_t vlo_ = RD(vector);                       \
        uint8_t vhi_ = RD((vector) + 1);                 \
        pc = static_cast<uint16_t>(vlo_ | (vhi_ << 8));  \
        clk += 7;                                        \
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

#define SETNZ(v) (f = (f & 0x7D) | g_byTestTable[v])
#define LDA(v) do { a = (v); SETNZ(a); } while (0)
#define LDX(v) do { x = (v); SETNZ(x); } while (0)
#define LDY(v) do { y = (v); SETNZ(y); } while (0)
#define ORA(v) do { a |= (v); SETNZ(a); } while (0)
#define AND(v) do { a &= (v); SETNZ(a); } while (0)
#define EOR(v) do { a ^= (v); SETNZ(a); } while (0)

#define ADC(v)                                                                        \
    do {                                                                              \
        uint8_t o_ = (v);                                                             \
        uint16_t s_ = static_cast<uint16_t>(a + o_ + (f & FLAG_C));                   \
        uint8_t r_ = static_cast<uint8_t>(s_);                                        \
        f = (f & 0x3C) | CarryIf(s_ > 0xFF) | ((~(a ^ o_) & (a ^ r_) & 0x80) ? FLAG_V : 0) | \
            g_byTestTable[r_];                                                        \
        a = r_;                                                                       \
    } while (0)

#define SBC(v)                                                                        \
    do {                                                                              \
        uint8_t o_ = (v);                                                             \
        uint16_t d_ = static_cast<uint16_t>(a - o_ - (1 - (f & FLAG_C)));             \
        uint8_t r_ = static_cast<uint8_t>(d_);                                        \
        f = (f & 0x3C) | CarryIf(d_ <= 0xFF) | (((a ^ o_) & (a ^ r_) & 0x80) ? FLAG_V : 0) | \
            g_byTestTable[r_];                                                        \
        a = r_;                                                                       \
    } while (0)

#define CMP(reg, v)                                                                   \
    do {                                                                              \
        uint8_t o_ = (v);                                                             \
        f = (f & 0x7C) | CarryIf((reg) >= o_) |                                       \
            g_byTestTable[static_cast<uint8_t>((reg) - o_)];                          \
    } while (0)

#define BIT(v)                                                          \
    do {                                                                \
        uint8_t o_ = (v);                                               \
        f = (o_ & 0xC0) | (f & 0x3D) | ((a & o_) ? 0 : FLAG_Z);         \
    } while (0)

// In-place operations of the read-modify-write instructions, on A or on a memory byte.
#define SHIFT(table, index, v)                    \
    do {                                          \
        const uint8_t *e_ = table[index];         \
        f = (f & 0x7C) | e_[1];                   \
        v = e_[0];                                \
    } while (0)
#define ASL(v) SHIFT(g_ASLTable, v, v)
#define LSR(v) SHIFT(g_LSRTable, v, v)
#define ROL(v) SHIFT(g_ROLTable, ((f & FLAG_C) << 8) | v, v)
#define ROR(v) SHIFT(g_RORTable, ((f & FLAG_C) << 8) | v, v)
#define INC(v) do { ++v; SETNZ(v); } while (0)
#define DEC(v) do { --v; SETNZ(v); } while (0)

#define RMW_RAM(zp_index, OP)                              \
    do {                                                   \
        uint8_t z_ = (zp_index);                           \
        uint8_t m_ = RAM[z_];                              \
        OP(m_);                                            \
        RAM[z_] = m_;                                      \
    } while (0)
#define RMW_BUS(address, OP)                               \
    do {                                                   \
        uint16_t ea_ = static_cast<uint16_t>(address);      \
        uint8_t m_ = RD(ea_);                               \
        OP(m_);                                            \
        WR(ea_, m_);                                       \
    } while (0)

// Not taken: the offset byte is skipped unread. Taken: 3 cycles, 4 into another page.
#define BRANCH(cond)                                                        \
    do {                                                                    \
        if (cond) {                                                         \
            int8_t off_ = static_cast<int8_t>(FETCH());                     \
            uint16_t next_ = pc;                                            \
            pc = static_cast<uint16_t>(next_ + off_);                       \
            clk += ((pc ^ next_) & 0xFF00) ? 4 : 3;                         \
        } else {                                                            \
            ++pc;                                                           \
            clk += 2;                                                       \
        }                                                                   \
    } while (0)

// Undocumented opcodes that step over their operand bytes without reading them.
#define SKIP(bytes, cycles) do { pc += (bytes); clk += (cycles); } while (0)

void K6502_Step(uint16_t wClocks) {
    uint16_t pc = PC;
    uint8_t sp = SP, f = F, a = A, x = X, y = Y;
    uint16_t clk = g_wPassedClocks;

    const uint8_t *code = nullptr;
    int code_page = -1;
    uint16_t ea, base_;
    uint8_t zp, lo;

    if (NMI_State != NMI_Wiring) {
        NMI_State = NMI_Wiring;
        INTERRUPT(0xFFFA, f & ~FLAG_B);
    } else if (IRQ_State != IRQ_Wiring && !(f & FLAG_I)) {
        IRQ_State = IRQ_Wiring;
        INTERRUPT(0xFFFE, f & ~FLAG_B);
    }

    while (clk < wClocks) {
        uint8_t op = FETCH();
        switch (op) {
        // Loads.
        case 0xA9: LDA(IMM()); clk += 2; break;
        case 0xA5: LDA(ZP()); clk += 3; break;
        case 0xB5: LDA(ZPX()); clk += 4; break;
        case 0xAD: LDA(ABS()); clk += 4; break;
        case 0xBD: LDA(ABX()); clk += 4; break;
        case 0xB9: LDA(ABY()); clk += 4; break;
        case 0xA1: LDA(IZX()); clk += 6; break;
        case 0xB1: LDA(IZY()); clk += 5; break;
        case 0xA2: LDX(IMM()); clk += 2; break;
        case 0xA6: LDX(ZP()); clk += 3; break;
        case 0xB6: LDX(ZPY()); clk += 4; break;
        case 0xAE: LDX(ABS()); clk += 4; break;
        case 0xBE: LDX(ABY()); clk += 4; break;
        case 0xA0: LDY(IMM()); clk += 2; break;
        case 0xA4: LDY(ZP()); clk += 3; break;
        case 0xB4: LDY(ZPX()); clk += 4; break;
        case 0xAC: LDY(ABS()); clk += 4; break;
        case 0xBC: LDY(ABX()); clk += 4; break;

        // Stores never read their target.
        case 0x85: RAM[FETCH()] = a; clk += 3; break;
        case 0x95: RAM[static_cast<uint8_t>(FETCH() + x)] = a; clk += 4; break;
        case 0x8D: WR(FETCH16(), a); clk += 4; break;
        case 0x9D: WR(FETCH16() + x, a); clk += 5; break;
        case 0x99: WR(FETCH16() + y, a); clk += 5; break;
        case 0x81: WR(EA_IZX(), a); clk += 6; break;
        case 0x91: WR(PTR_ZP() + y, a); clk += 6; break;
        case 0x86: RAM[FETCH()] = x; clk += 3; break;
        case 0x96: RAM[static_cast<uint8_t>(FETCH() + y)] = x; clk += 4; break;
        case 0x8E: WR(FETCH16(), x); clk += 4; break;
        case 0x84: RAM[FETCH()] = y; clk += 3; break;
        case 0x94: RAM[static_cast<uint8_t>(FETCH() + x)] = y; clk += 4; break;
        case 0x8C: WR(FETCH16(), y); clk += 4; break;

        // Logic and arithmetic.
        case 0x09: ORA(IMM()); clk += 2; break;
        case 0x05: ORA(ZP()); clk += 3; break;
        case 0x15: ORA(ZPX()); clk += 4; break;
        case 0x0D: ORA(ABS()); clk += 4; break;
        case 0x1D: ORA(ABX()); clk += 4; break;
        case 0x19: ORA(ABY()); clk += 4; break;
        case 0x01: ORA(IZX()); clk += 6; break;
        case 0x11: ORA(IZY()); clk += 5; break;
        case 0x29: AND(IMM()); clk += 2; break;
        case 0x25: AND(ZP()); clk += 3; break;
        case 0x35: AND(ZPX()); clk += 4; break;
        case 0x2D: AND(ABS()); clk += 4; break;
        case 0x3D: AND(ABX()); clk += 4; break;
        case 0x39: AND(ABY()); clk += 4; break;
        case 0x21: AND(IZX()); clk += 6; break;
        case 0x31: AND(IZY()); clk += 5; break;
        case 0x49: EOR(IMM()); clk += 2; break;
        case 0x45: EOR(ZP()); clk += 3; break;
        case 0x55: EOR(ZPX()); clk += 4; break;
        case 0x4D: EOR(ABS()); clk += 4; break;
        case 0x5D: EOR(ABX()); clk += 4; break;
        case 0x59: EOR(ABY()); clk += 4; break;
        case 0x41: EOR(IZX()); clk += 6; break;
        case 0x51: EOR(IZY()); clk += 5; break;
        case 0x69: ADC(IMM()); clk += 2; break;
        case 0x65: ADC(ZP()); clk += 3; break;
        case 0x75: ADC(ZPX()); clk += 4; break;
        case 0x6D: ADC(ABS()); clk += 4; break;
        case 0x7D: ADC(ABX()); clk += 4; break;
        case 0x79: ADC(ABY()); clk += 4; break;
        case 0x61: ADC(IZX()); clk += 6; break;
        case 0x71: ADC(IZY()); clk += 5; break;
        case 0xE9: SBC(IMM()); clk += 2; break;
        case 0xE5: SBC(ZP()); clk += 3; break;
        case 0xF5: SBC(ZPX()); clk += 4; break;
        case 0xED: SBC(ABS()); clk += 4; break;
        case 0xFD: SBC(ABX()); clk += 4; break;
        case 0xF9: SBC(ABY()); clk += 4; break;
        case 0xE1: SBC(IZX()); clk += 6; break;
        case 0xF1: SBC(IZY()); clk += 5; break;

        // Comparisons and BIT.
        case 0xC9: CMP(a, IMM()); clk += 2; break;
        case 0xC5: CMP(a, ZP()); clk += 3; break;
        case 0xD5: CMP(a, ZPX()); clk += 4; break;
        case 0xCD: CMP(a, ABS()); clk += 4; break;
        case 0xDD: CMP(a, ABX()); clk += 4; break;
        case 0xD9: CMP(a, ABY()); clk += 4; break;
        case 0xC1: CMP(a, IZX()); clk += 6; break;
        case 0xD1: CMP(a, IZY()); clk += 5; break;
        case 0xE0: CMP(x, IMM()); clk += 2; break;
        case 0xE4: CMP(x, ZP()); clk += 3; break;
        case 0xEC: CMP(x, ABS()); clk += 4; break;
        case 0xC0: CMP(y, IMM()); clk += 2; break;
        case 0xC4: CMP(y, ZP()); clk += 3; break;
        case 0xCC: CMP(y, ABS()); clk += 4; break;
        case 0x24: BIT(ZP()); clk += 3; break;
        case 0x2C: BIT(ABS()); clk += 4; break;

        // Read-modify-write: one read, one write.
        case 0x0A: ASL(a); clk += 2; break;
        case 0x06: RMW_RAM(FETCH(), ASL); clk += 5; break;
        case 0x16: RMW_RAM(FETCH() + x, ASL); clk += 6; break;
        case 0x0E: RMW_BUS(FETCH16(), ASL); clk += 6; break;
        case 0x1E: RMW_BUS(FETCH16() + x, ASL); clk += 7; break;
        case 0x4A: LSR(a); clk += 2; break;
        case 0x46: RMW_RAM(FETCH(), LSR); clk += 5; break;
        case 0x56: RMW_RAM(FETCH() + x, LSR); clk += 6; break;
        case 0x4E: RMW_BUS(FETCH16(), LSR); clk += 6; break;
        case 0x5E: RMW_BUS(FETCH16() + x, LSR); clk += 7; break;
        case 0x2A: ROL(a); clk += 2; break;
        case 0x26: RMW_RAM(FETCH(), ROL); clk += 5; break;
        case 0x36: RMW_RAM(FETCH() + x, ROL); clk += 6; break;
        case 0x2E: RMW_BUS(FETCH16(), ROL); clk += 6; break;
        case 0x3E: RMW_BUS(FETCH16() + x, ROL); clk += 7; break;
        case 0x6A: ROR(a); clk += 2; break;
        case 0x66: RMW_RAM(FETCH(), ROR); clk += 5; break;
        case 0x76: RMW_RAM(FETCH() + x, ROR); clk += 6; break;
        case 0x6E: RMW_BUS(FETCH16(), ROR); clk += 6; break;
        case 0x7E: RMW_BUS(FETCH16() + x, ROR); clk += 7; break;
        case 0xE6: RMW_RAM(FETCH(), INC); clk += 5; break;
        case 0xF6: RMW_RAM(FETCH() + x, INC); clk += 6; break;
        case 0xEE: RMW_BUS(FETCH16(), INC); clk += 6; break;
        case 0xFE: RMW_BUS(FETCH16() + x, INC); clk += 7; break;
        case 0xC6: RMW_RAM(FETCH(), DEC); clk += 5; break;
        case 0xD6: RMW_RAM(FETCH() + x, DEC); clk += 6; break;
        case 0xCE: RMW_BUS(FETCH16(), DEC); clk += 6; break;
        case 0xDE: RMW_BUS(FETCH16() + x, DEC); clk += 7; break;

        // Register steps and transfers.
        case 0xE8: INC(x); clk += 2; break;
        case 0xC8: INC(y); clk += 2; break;
        case 0xCA: DEC(x); clk += 2; break;
        case 0x88: DEC(y); clk += 2; break;
        case 0xAA: LDX(a); clk += 2; break;
        case 0xA8: LDY(a); clk += 2; break;
        case 0x8A: LDA(x); clk += 2; break;
        case 0x98: LDA(y); clk += 2; break;
        case 0xBA: LDX(sp); clk += 2; break;
        case 0x9A: sp = x; clk += 2; break;

        // Flags. CLI takes an IRQ that was held back by I at once, inside this burst.
        case 0x18: f &= ~FLAG_C; clk += 2; break;
        case 0x38: f |= FLAG_C; clk += 2; break;
        case 0xD8: f &= ~FLAG_D; clk += 2; break;
        case 0xF8: f |= FLAG_D; clk += 2; break;
        case 0xB8: f &= ~FLAG_V; clk += 2; break;
        case 0x78: f |= FLAG_I; clk += 2; break;
        case 0x58: {
            bool was_masked = f & FLAG_I;
            f &= ~FLAG_I;
            if (was_masked && IRQ_State != IRQ_Wiring) {
                IRQ_State = IRQ_Wiring;
                INTERRUPT(0xFFFE, f & ~FLAG_B);
            }
            clk += 2;
            break;
        }

        // Stack. B is set in F itself by PHP, and PLP/RTI force R.
        case 0x48: PUSH(a); clk += 3; break;
        case 0x08: f |= FLAG_B; PUSH(f); clk += 3; break;
        case 0x68: LDA(PULL()); clk += 4; break;
        case 0x28: f = PULL() | FLAG_R; clk += 4; break;

        // Jumps, calls and returns.
        case 0x4C: {
            uint16_t target = FETCH16();
            pc = target;
            clk += 3;
            break;
        }
        case 0x6C: {
            uint16_t p = FETCH16();
            uint8_t lo = RD(p);
            // The pointer's high byte does not carry: ($xxFF) wraps within its page.
            uint8_t hi = RD((p & 0xFF00) | ((p + 1) & 0x00FF));
            pc = static_cast<uint16_t>(lo | (hi << 8));
            clk += 5;
            break;
        }
        case 0x20: {
            uint8_t lo = FETCH();
            uint8_t hi = RD(pc);
            PUSH(pc >> 8);
            PUSH(pc & 0xFF);
            pc = static_cast<uint16_t>(lo | (hi << 8));
            clk += 6;
            break;
        }
        case 0x60: {
            uint8_t lo = PULL();
            uint8_t hi = PULL();
            pc = static_cast<uint16_t>((lo | (hi << 8)) + 1);
            clk += 6;
            break;
        }
        case 0x40: {
            f = PULL() | FLAG_R;
            uint8_t lo = PULL();
            uint8_t hi = PULL();
            pc = static_cast<uint16_t>(lo | (hi << 8));
            clk += 6;
            break;
        }
        case 0x00:
            ++pc;
            f |= FLAG_B;
            INTERRUPT(0xFFFE, f);
            break;

        // Branches.
        case 0x10: BRANCH(!(f & FLAG_N)); break;
        case 0x30: BRANCH(f & FLAG_N); break;
        case 0x50: BRANCH(!(f & FLAG_V)); break;
        case 0x70: BRANCH(f & FLAG_V); break;
        case 0x90: BRANCH(!(f & FLAG_C)); break;
        case 0xB0: BRANCH(f & FLAG_C); break;
        case 0xD0: BRANCH(!(f & FLAG_Z)); break;
        case 0xF0: BRANCH(f & FLAG_Z); break;

        case 0xEA: clk += 2; break;

        // Undocumented no-operations with operands.
        case 0x80: case 0x82: case 0x89: case 0xC2: case 0xE2: SKIP(1, 2); break;
        case 0x04: case 0x44: case 0x64: SKIP(1, 3); break;
        case 0x14: case 0x34: case 0x54: case 0x74: case 0xD4: case 0xF4: SKIP(1, 4); break;
        case 0x0C: case 0x1C: case 0x3C: case 0x5C: case 0x7C: case 0xDC: case 0xFC:
            SKIP(2, 4);
            break;
        case 0x1A: case 0x3A: case 0x5A: case 0x7A: case 0xDA: case 0xFA: SKIP(0, 2); break;

        // Every other undocumented opcode: one byte, two cycles, nothing else.
        default: clk += 2; break;
        }
    }

    clk -= wClocks;
    PUBLISH();
}

}  // namespace ombrix
