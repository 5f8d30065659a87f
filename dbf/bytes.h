// Little-endian integers in file bytes, integer fields of any width, and ASCII-only letter case.
//
// The files' integers are little-endian whatever the host; letter case in table and field
// names folds a-z only, so the comparison does not depend on the process's locale.
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The value of an integer field of width bytes, the one way every integer field is read: its
// first bytes as a little-endian integer, zero-extended from a width of 1 to 3, its first four
// when wider; 0 for a width of 0.
inline uint32_t LoadInteger(const uint8_t* p, uint32_t width) {
    if (width >= 4) {  // the usual width first: one test on the way
        return LoadU32(p);
    }
    switch (width) {
        case 3:
            return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
        case 2:
            return LoadU16(p);
        case 1:
            return p[0];
        default:
            return 0;
    }
}

inline void StoreU16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreU32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Like strcmp, with a-z folded to A-Z.
inline int CompareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const auto ca = static_cast<unsigned char>(AsciiUpper(*a));
        const auto cb = static_cast<unsigned char>(AsciiUpper(*b));
        if (ca != cb || ca == 0) {
            return ca - cb;
        }
    }
}
