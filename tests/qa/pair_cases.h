// Tables of cases for the checks of one source and its translation: true findings and
// near-misses, the texts in UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/qa/cp1251_text.h"

// One source and translation, and a piece of the message the check must give; empty when the
// translation is right (a near-miss).
struct PairCase {
    const char* source;
    const char* translation;
    const char* finding;
};

inline std::ostream& operator<<(std::ostream& out, const PairCase& c) {
    return out << '"' << c.source << "\" / \"" << c.translation << '"';
}

using PairCheck = std::string (*)(std::string_view, std::string_view);

inline void ExpectCases(PairCheck check, const std::vector<PairCase>& cases) {
    for (const PairCase& c : cases) {
        const std::string message = Utf8(check(Cp(c.source), Cp(c.translation)));
        if (std::string(c.finding).empty()) {
            EXPECT_EQ(message, "") << c;
        } else {
            EXPECT_NE(message.find(c.finding), std::string::npos) << c << " gave: " << message;
        }
    }
}
