// The Russian equivalents of a dictionary article.
//
// The dictionary's articles are free text in code page 1251, in the manner of a printed
// English-Russian dictionary: "1. _n. 1) напильник 2) пилочка (для ногтей); to need the file
// требовать отделки 2. _v. пилить, подпиливать _II ...". The equivalents are taken out thus:
//
//   1. Notes in brackets, (...), [...] and {...}, nested or not, are removed.
//   2. The rest is cut into pieces at ';' and ',' and at sense numbers: a word that is digits
//      followed by '.' or ')' ("1.", "2)"), or one letter followed by ')' ("а)", "b)").
//   3. In each piece, labels are removed: words that begin with '_' ("_n.", "_тех.", "_II")
//      and abbreviations (words that end with '.', "тж.", "т.п."). A piece that begins with
//      '=' is a cross-reference: its Latin words name the article it refers to ("= plough").
//   4. A piece that still holds a Latin letter or a digit is an English example with its
//      translation ("to need the file требовать отделки") or a grammatical note ("от save"),
//      and is dropped whole.
//   5. What remains, its words joined by single spaces and stripped of quotes and other marks
//      at either end, is one equivalent ("напильник", "подшитые бумаги"). Each equivalent is
//      kept once, in the article's order.
//
// An article may thus give no equivalent at all (a cross-reference alone, "= because", or
// only examples); the term index then follows the cross-reference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qa {

struct ArticleEquivalents {
    std::vector<std::string> equivalents;  // Russian words and phrases, code page 1251
    std::vector<std::string> references;   // English headwords of cross-references
    // The article numbers two or more senses ("1) выбор 2) опцион", "1. _n. ... 2. _v. ...").
    bool severalSenses = false;
};

ArticleEquivalents ParseArticle(std::string_view article);

}  // namespace qa
