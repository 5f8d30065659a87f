#include "fuzz/two_file_input.h"

#include <algorithm>

namespace {

constexpr size_t kPrefixSize = 2;
constexpr size_t kMaxTableSize = 0xFFFF;

}  // namespace

TwoFileInput SplitTwoFileInput(const uint8_t* data, size_t size) {
    if (size < kPrefixSize) {
        return {data, 0, data, 0};
    }
    const size_t declared = data[0] | (size_t{data[1]} << 8);
    const size_t tableSize = std::min(declared, size - kPrefixSize);
    const uint8_t* table = data + kPrefixSize;
    return {table, tableSize, table + tableSize, size - kPrefixSize - tableSize};
}

std::vector<uint8_t> JoinTwoFileInput(const std::vector<uint8_t>& table,
                                      const std::vector<uint8_t>& store) {
    if (table.size() > kMaxTableSize) {
        return {};
    }
    std::vector<uint8_t> input = {static_cast<uint8_t>(table.size()),
                                  static_cast<uint8_t>(table.size() >> 8)};
    input.insert(input.end(), table.begin(), table.end());
    input.insert(input.end(), store.begin(), store.end());
    return input;
}
