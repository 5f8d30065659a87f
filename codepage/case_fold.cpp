#include "codepage/case_fold.h"

#include <array>

#include "codepage/cp1251.h"

namespace cp1251 {

namespace {

constexpr char kSmallYo = '\xB8';    // ё
constexpr char kSmallYe = '\xE5';    // е
constexpr char kCapitalYo = '\xA8';  // Ё
constexpr char kCapitalYe = '\xC5';  // Е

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

using FoldingTable = std::array<char, 256>;

// The case folding of every byte, made once from the code page's own table.
const FoldingTable& CaseTable() {
    static const FoldingTable table = [] {
        FoldingTable folding{};
        for (int byte = 0; byte < 256; ++byte) {
            const int small = FromUnicode(SmallLetter(ToUnicode(static_cast<unsigned char>(byte))));
            folding[byte] = static_cast<char>(small >= 0 ? small : byte);
        }
        return folding;
    }();
    return table;
}

const FoldingTable& SearchTable() {
    static const FoldingTable table = [] {
        FoldingTable folding{};
        for (int byte = 0; byte < 256; ++byte) {
            folding[byte] = FoldCase(FoldVariant(static_cast<char>(byte)));
        }
        return folding;
    }();
    return table;
}

}  // namespace

char FoldCase(char byte) {
    return CaseTable()[static_cast<unsigned char>(byte)];
}

char FoldVariant(char byte) {
    return byte == kSmallYo ? kSmallYe : byte == kCapitalYo ? kCapitalYe : byte;
}

char FoldForSearch(char byte) {
    return SearchTable()[static_cast<unsigned char>(byte)];
}

std::string FoldForSearch(std::string_view text) {
    std::string folded;
    FoldForSearchInto(text, folded);
    return folded;
}

void FoldForSearchInto(std::string_view text, std::string& out) {
    const FoldingTable& table = SearchTable();
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = table[static_cast<unsigned char>(text[i])];
    }
}

}  // namespace cp1251
