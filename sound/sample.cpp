// The sample channel: delta-coded bits fetched from processor memory, one level step per bit.
#include "cpu/bus.h"
#include "sound/channel.h"

namespace ombrix {

namespace {

constexpr uint8_t kEnable = 0x10;
constexpr uint8_t kBase = 0x10;

int32_t BitPeriod(uint8_t rate) { return static_cast<int32_t>(ApuDpcmCycles[rate & 0x0F] << 16); }

void SampleRegister(int reg, uint8_t data) {
    ApuC5Reg[reg] = data;
    switch (reg) {
        case 0:
            ApuC5Freq = BitPeriod(data);
            ApuC5Looping = data & 0x40;
            break;
        case 1: ApuC5DpcmValue = (data & 0x7F) >> 1; break;
        case 2: ApuC5CacheAddr = static_cast<uint16_t>(0xC000 + data * 64); break;
        default: ApuC5CacheDmaLength = (data * 16 + 1) * 8; break;
    }
}

void SampleRestart() {
    ApuC5Address = ApuC5CacheAddr;
    ApuC5DmaLength = ApuC5CacheDmaLength;
}

void SampleControl(uint8_t data) {
    ApuCtrlNew = data;
    if (!(data & kEnable))
        ApuC5DmaLength = 0;
    else if (ApuC5DmaLength == 0)
        SampleRestart();
}

void SampleFetch() {
    ApuC5CurByte = K6502_Read(ApuC5Address);
    ApuC5Address = ApuC5Address == 0xFFFF ? 0x8000 : static_cast<uint16_t>(ApuC5Address + 1);
}

// One bit of the sample; false when the sample has ended (its last bit is not played).
bool SampleBit() {
    if ((ApuC5DmaLength & 7) == 0) SampleFetch();
    if (--ApuC5DmaLength == 0) {
        if (!ApuC5Looping) return false;
        SampleRestart();
    }
    // Bits play from bit 0 up; the level stays within 1..63 as it steps.
    bool one = (ApuC5CurByte >> (7 - (ApuC5DmaLength & 7))) & 1;
    if (one && ApuC5DpcmValue < 63) ++ApuC5DpcmValue;
    if (!one && ApuC5DpcmValue > 1) --ApuC5DpcmValue;
    return true;
}

void SampleClock() {
    ApuC5Phaseacc -= static_cast<int32_t>(ApuCycleRate);
    while (ApuC5Phaseacc < 0) {
        ApuC5Phaseacc += ApuC5Freq;
        if (!SampleBit()) return;
    }
}

// A disabled channel keeps sounding the level it holds, as the output stage would.
bool SampleSample(uint8_t &out) {
    if (ApuC5DmaLength) SampleClock();
    out = static_cast<uint8_t>((ApuC5Reg[1] & 1) + ApuC5DpcmValue * 2);
    return true;
}

// n samples while no register changes: played sample by sample while a sample plays, then
// the level it holds.
bool SampleBlock(uint8_t *out, int32_t n) {
    int32_t i = 0;
    for (; i < n && ApuC5DmaLength; ++i) SampleSample(out[i]);
    const uint8_t level = static_cast<uint8_t>((ApuC5Reg[1] & 1) + ApuC5DpcmValue * 2);
    std::memset(out + i, level, static_cast<size_t>(n - i));
    return true;
}

}  // namespace

int32_t ApuWriteWave5(int32_t cycles, int32_t start) {
    return ApuScanEvents(kBase, cycles, start, SampleRegister, SampleControl);
}

void ApuRenderingWave5() { ApuRenderBlocks(wave_buffers[4], ApuWriteWave5, SampleBlock); }

// The registers and the $4015 writes are applied; the bits are not played (the sample
// channel's level and position are heard, never read by the program).
void ApuCountingWave5() {
    ApuCountFrame(ApuWriteWave5, [] { return true; });
}

// The rate register reads 0 after reset, so the bit clock takes rate 0's period; the phase is
// left as it is.
void ApuResetSample() {
    for (uint8_t &reg : ApuC5Reg) reg = 0;
    ApuC5Looping = 0;
    ApuC5CurByte = 0;
    ApuC5DpcmValue = 0;
    ApuC5Freq = BitPeriod(0);
    ApuC5Address = ApuC5CacheAddr = 0;
    ApuC5DmaLength = ApuC5CacheDmaLength = 0;
}

}  // namespace ombrix
