// Structured changes to a save state: edge values in named fields, pointers moved to the edges
// of their memories, blocks dropped, doubled, renamed or resized.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include "core/statefields.h"
#include "fuzz/statefile.h"

namespace ombrix::fuzz {

// What a state of one image holds: the structs with their field tables (the core's and the
// board's), and the memories its pointers point into, in their current numbering.
struct StateLayout {
    std::vector<StateStruct> structs;
    struct Region {
        std::string name;
        size_t size;
    };
    std::vector<Region> regions;
};

// libFuzzer's own byte mutator (LLVMFuzzerMutate), or a stand-in: changes data[0..size) in
// place within max_size bytes and returns the new size.
using ByteMutator = size_t (*)(uint8_t *data, size_t size, size_t max_size);

// Applies one to four structured changes drawn from `random` to the state.
void MutateState(StateFile &state, const StateLayout &layout, std::mt19937 &random,
                 ByteMutator bytes);

// Replaces one block of `into` by the block of the same name in `from` (states of one image
// at different moments); false when they share no block.
bool CrossStates(StateFile &into, const StateFile &from, std::mt19937 &random);

}  // namespace ombrix::fuzz
