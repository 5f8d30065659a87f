// The input format of the fuzz targets that open a table file with its text store:
//
//   bytes 0-1   n, little-endian: the length of the table file
//   bytes 2...  the table file: n bytes, or fewer when the input ends first
//   the rest    the text store
//
// An input shorter than 2 bytes is an empty table file and an empty store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TwoFileInput {
    const uint8_t* table;
    size_t tableSize;
    const uint8_t* store;
    size_t storeSize;
};

// The two files of an input; the pointers point into data.
TwoFileInput SplitTwoFileInput(const uint8_t* data, size_t size);

// The input that splits into table and store; empty when the table is longer than 65535
// bytes, which the length prefix cannot express.
std::vector<uint8_t> JoinTwoFileInput(const std::vector<uint8_t>& table,
                                      const std::vector<uint8_t>& store);
