// The tests write their texts in UTF-8; the checks read code page 1251.
#pragma once

#include <string>
#include <string_view>

#include "codepage/cp1251.h"

inline std::string Cp(std::string_view utf8) {
    return cp1251::FromUtf8Literal(utf8);
}

inline std::string Utf8(std::string_view text) {
    return cp1251::ToUtf8(text);
}
