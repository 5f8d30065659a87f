#include "interchange/unit.h"

#include <charconv>
#include <cstdio>

#include "layout/db_layout.h"

namespace interchange {

std::optional<uint32_t> RecordNumberOf(std::string_view id) {
    id = id.substr(0, id.find('\x04'));
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    if (error != std::errc() || end != id.data() + id.size() || number == 0) {
        return std::nullopt;
    }
    return number;
}

int SetOfOriginal(const std::string& original) {
    for (int set = 0; set < layout::kTableSetCount; ++set) {
        if (CompareNoCase(original.c_str(), layout::kTableSets[set].comboItem) == 0) {
            return set;
        }
    }
    return -1;
}

namespace {

std::string FormatTime(uint32_t timestamp, const char* pattern) {
    const layout::DateTime t = layout::DecodeTimestamp(timestamp);
    char text[32];
    std::snprintf(text, sizeof text, pattern, t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

}  // namespace

std::string IsoTime(uint32_t timestamp) {
    return FormatTime(timestamp, "%04d-%02d-%02dT%02d:%02d:%02dZ");
}

std::string TmxTime(uint32_t timestamp) {
    return FormatTime(timestamp, "%04d%02d%02dT%02d%02d%02dZ");
}

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\\':
                line += "\\\\";
                break;
            default:
                line += c;
        }
    }
    return line;
}

}  // namespace interchange
