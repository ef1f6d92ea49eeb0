// Boards 80 and 82: the register file at $7EF0 they share.
#pragma once
#include <cstdint>

namespace ombrix {

enum class Map80_RegisterKind : uint8_t {
    Unwired,
    PatternPair,  // a 2 KB pattern bank at the slot given
    Pattern,      // a 1 KB pattern bank at the slot given
    Control,      // mirroring (and on board 82 the pattern layout bit)
    Program,      // an 8 KB program page in the window given
};

struct Map80_Register {
    Map80_RegisterKind kind;
    int8_t target[2];  // slot or window on board 80 [0] and board 82 [1]; -1 not wired there
};

// Register $7EF0 + offset, offsets 0-15. Board 80 doubles each program register
// ($7EFA/$7EFB, ...); board 82 has one of each and nothing past $7EFC.
inline constexpr Map80_Register kMap80_Registers[16] = {
    {Map80_RegisterKind::PatternPair, {0, 0}}, {Map80_RegisterKind::PatternPair, {2, 2}},
    {Map80_RegisterKind::Pattern, {4, 4}},     {Map80_RegisterKind::Pattern, {5, 5}},
    {Map80_RegisterKind::Pattern, {6, 6}},     {Map80_RegisterKind::Pattern, {7, 7}},
    {Map80_RegisterKind::Control, {0, 0}},     {Map80_RegisterKind::Unwired, {-1, -1}},
    {Map80_RegisterKind::Unwired, {-1, -1}},   {Map80_RegisterKind::Unwired, {-1, -1}},
    {Map80_RegisterKind::Program, {0, 0}},     {Map80_RegisterKind::Program, {0, 1}},
    {Map80_RegisterKind::Program, {1, 2}},     {Map80_RegisterKind::Program, {1, -1}},
    {Map80_RegisterKind::Program, {2, -1}},    {Map80_RegisterKind::Program, {2, -1}},
};

// The register a write to $6000-$7FFF reaches, or nullptr outside $7EF0-$7EFF.
inline const Map80_Register *Map80_RegisterAt(uint16_t wAddr) {
    return (wAddr & 0xFFF0) == 0x7EF0 ? &kMap80_Registers[wAddr & 0x0F] : nullptr;
}

}  // namespace ombrix
