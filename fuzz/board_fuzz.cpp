// Fuzz target: a well-formed image for a supported board, with the fuzzer's bytes as its
// program, run for a few frames with the fuzzer's buttons, so every board's registers, counters
// and hooks are reached by random code.
//
// Input: [board index] [program units] [pattern units] [header flags 6 low bits] [buttons per
// frame x 4] then the program bytes, repeated to fill the program ROM. The last page's vectors
// point into the fuzzer's code.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "fuzz/fuzz.h"
#include "mapper/mapper.h"

namespace {

int BoardCount() {
    int n = 0;
    while (ombrix::MapperTable[n].nMapperNo != -1) ++n;
    return n;
}

std::vector<uint8_t> MakeImage(int board, uint8_t prg16, uint8_t chr8, uint8_t flags6,
                               const uint8_t *code, size_t code_size) {
    std::vector<uint8_t> image = {'N',
                                  'E',
                                  'S',
                                  0x1A,
                                  prg16,
                                  chr8,
                                  static_cast<uint8_t>(((board & 0x0F) << 4) | (flags6 & 0x0B)),
                                  static_cast<uint8_t>(board & 0xF0),
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0};
    size_t prg = prg16 * 0x4000u, chr = chr8 * 0x2000u;
    size_t start = image.size();
    image.resize(start + prg + chr);
    for (size_t i = 0; i < prg + chr; ++i)
        image[start + i] = code_size ? code[i % code_size] : static_cast<uint8_t>(i);
    // NMI, reset and IRQ at $8000, $8000 and $8010 of whatever page is there.
    uint8_t *vectors = &image[start + prg - 6];
    const uint8_t v[6] = {0x00, 0x80, 0x00, 0x80, 0x10, 0x80};
    for (int i = 0; i < 6; ++i) vectors[i] = v[i];
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 8) return 0;
    static const int boards = BoardCount();
    int board = ombrix::MapperTable[data[0] % boards].nMapperNo;
    uint8_t prg16 = static_cast<uint8_t>(1 + data[1] % 32);  // up to 512 KB, odd sizes too
    uint8_t chr8 = static_cast<uint8_t>(data[2] % 33);       // 0: pattern RAM
    std::vector<ombrix::Headless_InputStep> input;
    for (uint32_t frame = 0; frame < 4; ++frame) input.push_back({frame, data[4 + frame]});
    std::vector<uint8_t> image = MakeImage(board, prg16, chr8, data[3], data + 8, size - 8);
    ombrix::fuzz::RunFrames(ombrix::fuzz::MemoryFile(image.data(), image.size()), 4, input);
    return 0;
}
