#include "codepage/case_fold.h"

#include <array>

#include "codepage/cp1251.h"

namespace cp1251 {

namespace {

// The small letter of a capital one; the character itself otherwise.
char16_t SmallLetter(char16_t c) {
    if (c >= u'A' && c <= u'Z') {
        return c + (u'a' - u'A');
    }
    if (c >= 0x0410 && c <= 0x042F) {  // А to Я
        return c + 0x20;
    }
    if (c >= 0x0400 && c <= 0x040F) {  // Ѐ to Џ: Ё, Ђ, Ѓ, Є, Ѕ, І, Ї, Ј, Љ, Њ, Ћ, Ќ, Ў, Џ
        return c + 0x50;
    }
    if (c == 0x0490) {  // Ґ
        return 0x0491;
    }
    return c;
}

// The folding of every byte, made once from the code page's own table.
const std::array<char, 256>& FoldingTable() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> folding{};
        for (int byte = 0; byte < 256; ++byte) {
            const int small = FromUnicode(SmallLetter(ToUnicode(static_cast<unsigned char>(byte))));
            folding[byte] = static_cast<char>(small >= 0 ? small : byte);
        }
        return folding;
    }();
    return table;
}

}  // namespace

char FoldCase(char byte) {
    return FoldingTable()[static_cast<unsigned char>(byte)];
}

std::string FoldCase(std::string_view text) {
    std::string folded;
    FoldCaseInto(text, folded);
    return folded;
}

void FoldCaseInto(std::string_view text, std::string& out) {
    const std::array<char, 256>& table = FoldingTable();
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = table[static_cast<unsigned char>(text[i])];
    }
}

}  // namespace cp1251
