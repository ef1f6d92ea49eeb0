// The form of every unit's saved state: one struct, and a table of its fields with the values
// each may hold, checked at compile time to cover the struct byte for byte.
//
// A unit keeps its emulated state in one struct (a comment per field) and lists every field,
// in declaration order, with STATE_VALUE, STATE_POINTER, STATE_MEMORY (or, for the palette,
// STATE_PALETTE). The table must tile
// the struct exactly: no field left out, no hidden padding (order the fields by size, or name
// a pad byte as a field with the range 0-0). STATE_TABLE_COVERS turns a missing field into a
// compile error, so a field cannot be added without its legal range.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

namespace ombrix {

enum class FieldKind : uint8_t {
    Value,    // integers; every element of an array lies within [low, high]
    Pointer,  // uint8_t * (or an array of them) into a known memory region, saved as
              // (region, offset); low is the bytes it must reach (0: it may be null)
    Memory,   // bytes that are also a region pointers may point into (board RAM): any value
    Palette,  // uint16_t host pixel values, saved as console colour numbers so that a state
              // shows the same colours in a host that numbers its pixels otherwise
};

struct StateField {
    const char *name;   // the name the code knows it by (its alias); older state files too
    FieldKind kind;     // how it is saved and checked
    uint8_t element;    // bytes of one element: 1, 2, 4 or 8
    bool is_signed;     // elements are signed integers
    uint32_t offset;    // bytes from the start of the struct
    uint32_t size;      // bytes in all (elements x element)
    int64_t low, high;  // Value: the legal range of each element; Pointer: low = extent
};

// One unit's struct and its table, as the state list holds it.
struct StateStruct {
    const char *name;          // the struct's name in state files ("Ppu", "Map4")
    void *data;                // the struct itself
    uint32_t size;             // sizeof the struct
    const StateField *fields;  // its fields in order
    uint32_t count;            // how many
    // The rules one field's range cannot say (two fields that must agree, a value that must
    // match what the image gives): the name of the field that breaks one, or null. Runs on a
    // candidate copy of the struct before a load changes anything; may be null.
    const char *(*check)(const void *candidate);
};

// The first element of a Value field outside its range in a copy of the struct: the field's
// name, or null when all lie within.
inline const char *StateFieldOutside(const StateField &f, const uint8_t *base) {
    if (f.kind != FieldKind::Value) return nullptr;
    for (uint32_t at = f.offset; at < f.offset + f.size; at += f.element) {
        int64_t v = 0;
        const uint8_t *p = base + at;
        switch (f.element) {
            case 1: v = f.is_signed ? int64_t{*reinterpret_cast<const int8_t *>(p)} : *p; break;
            case 2:
                v = f.is_signed ? int64_t{*reinterpret_cast<const int16_t *>(p)}
                                : int64_t{*reinterpret_cast<const uint16_t *>(p)};
                break;
            case 4:
                v = f.is_signed ? int64_t{*reinterpret_cast<const int32_t *>(p)}
                                : int64_t{*reinterpret_cast<const uint32_t *>(p)};
                break;
            default: v = *reinterpret_cast<const int64_t *>(p); break;
        }
        if (v < f.low || v > f.high) return f.name;
    }
    return nullptr;
}

// The first field of a struct outside its legal range, or breaking its struct's check; null
// when the struct could be the console's.
inline const char *StateStructOutside(const StateStruct &s, const void *candidate) {
    const uint8_t *base = static_cast<const uint8_t *>(candidate);
    for (uint32_t i = 0; i < s.count; ++i)
        if (const char *bad = StateFieldOutside(s.fields[i], base)) return bad;
    return s.check ? s.check(candidate) : nullptr;
}

// A Value field: integers (or an array of them) of member path `m`.
template <class F>
constexpr StateField StateValueField(const char *name, size_t offset, int64_t low, int64_t high) {
    using E = std::remove_all_extents_t<F>;
    static_assert(std::is_integral_v<E> || std::is_enum_v<E>, "a Value field holds integers");
    return {name,
            FieldKind::Value,
            static_cast<uint8_t>(sizeof(E)),
            std::is_signed_v<E>,
            static_cast<uint32_t>(offset),
            static_cast<uint32_t>(sizeof(F)),
            low,
            high};
}

template <class F>
constexpr StateField StatePointerField(const char *name, size_t offset, int64_t extent) {
    using E = std::remove_all_extents_t<F>;
    static_assert(std::is_same_v<E, uint8_t *> || std::is_same_v<E, const uint8_t *>,
                  "a Pointer field holds uint8_t pointers");
    return {name,
            FieldKind::Pointer,
            static_cast<uint8_t>(sizeof(E)),
            false,
            static_cast<uint32_t>(offset),
            static_cast<uint32_t>(sizeof(F)),
            extent,
            extent};
}

template <class F>
constexpr StateField StateMemoryField(const char *name, size_t offset) {
    using E = std::remove_all_extents_t<F>;
    static_assert(std::is_same_v<E, uint8_t>, "a Memory field is an array of bytes");
    return {name,
            FieldKind::Memory,
            1,
            false,
            static_cast<uint32_t>(offset),
            static_cast<uint32_t>(sizeof(F)),
            0,
            255};
}

template <class F>
constexpr StateField StatePaletteField(const char *name, size_t offset) {
    using E = std::remove_all_extents_t<F>;
    static_assert(std::is_same_v<E, uint16_t>, "a Palette field holds host pixel values");
    return {name,
            FieldKind::Palette,
            2,
            false,
            static_cast<uint32_t>(offset),
            static_cast<uint32_t>(sizeof(F)),
            0,
            UINT16_MAX};
}

// The legal range fits the element type (a range the field cannot hold is a typo).
constexpr bool StateRangeFits(const StateField &f) {
    if (f.kind != FieldKind::Value) return true;
    if (f.low > f.high) return false;
    if (f.element == 8) return f.is_signed || f.low >= 0;
    int bits = 8 * f.element;
    int64_t lo = f.is_signed ? -(int64_t{1} << (bits - 1)) : 0;
    int64_t hi = f.is_signed ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
    return f.low >= lo && f.high <= hi;
}

// The fields follow one another from offset 0 to the struct's end with nothing between them,
// and each range fits its type.
template <size_t N>
constexpr bool StateTableCovers(const StateField (&fields)[N], size_t struct_size) {
    size_t at = 0;
    for (const StateField &f : fields) {
        if (f.offset != at || !StateRangeFits(f)) return false;
        at += f.size;
    }
    return at == struct_size;
}

}  // namespace ombrix

// Table rows. T is the struct type, m a member path, name the field's name in messages and in
// older state files (the alias the code uses: "Map4_Regs").
#define STATE_VALUE(T, m, name, low, high)                                           \
    ::ombrix::StateValueField<std::remove_cvref_t<decltype(std::declval<T &>().m)>>( \
        name, offsetof(T, m), (low), (high))
#define STATE_POINTER(T, m, name, extent)                                              \
    ::ombrix::StatePointerField<std::remove_cvref_t<decltype(std::declval<T &>().m)>>( \
        name, offsetof(T, m), (extent))
#define STATE_MEMORY(T, m, name)                                                      \
    ::ombrix::StateMemoryField<std::remove_cvref_t<decltype(std::declval<T &>().m)>>( \
        name, offsetof(T, m))

#define STATE_PALETTE(T, m, name)                                                      \
    ::ombrix::StatePaletteField<std::remove_cvref_t<decltype(std::declval<T &>().m)>>( \
        name, offsetof(T, m))

// A unit's entry in the state list: its struct `var` saved under the name #var, its table and
// its own check (or nullptr).
#define STATE_STRUCT(var, table, check_fn) \
    { #var, &(var), sizeof(var), (table), static_cast < uint32_t>(std::size(table)), (check_fn) }

// The compile-time check that a table lists every byte of its struct.
#define STATE_TABLE_COVERS(T, table)                            \
    static_assert(::ombrix::StateTableCovers(table, sizeof(T)), \
                  #table " must list every field of " #T " in order, with ranges it can hold")
