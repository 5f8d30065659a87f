// TextMap: a hash map keyed by text that a std::string_view looks up without making a string,
// for the checks' tables of words and stems.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qa {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

template <typename Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace qa
