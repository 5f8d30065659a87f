// Dictionaries of the dictd format: an index of "headword TAB offset TAB length" lines, the
// numbers written in base-64 digits (A-Z a-z 0-9 + /, most significant first), and a data
// file, plain (.dict) or gzip-compressed (.dict.dz), holding the UTF-8 articles at those byte
// offsets. Headwords beginning with "00-database" are the dictionary's own description.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One dictionary entry: the English term and its Russian article, code page 1251.
struct DictionaryEntry {
    std::string english;
    std::string russian;

    bool operator==(const DictionaryEntry&) const = default;
};

struct DictdIndexEntry {
    std::string headword;
    uint32_t offset = 0;
    uint32_t length = 0;
};

// The value of a number in base-64 digits; nullopt for no digits, a character that is not a
// digit, or a value above 32 bits.
std::optional<uint32_t> DecodeDictdNumber(std::string_view digits);

// The entries of an index text in its order; a line that is not a headword and two numbers
// separated by tabs is skipped.
std::vector<DictdIndexEntry> ParseDictdIndex(std::string_view index);

// An article as one line for a one-line display: its first line dropped when it repeats the
// headword, every transcription in square brackets removed with the white space before it,
// and each run of white space made one space, none at either end.
std::string FlattenArticle(std::string_view article, std::string_view headword);

// The dictionary in the index's order: each headword with its flattened article, converted to
// code page 1251. The description entries are skipped, and so is an entry whose article does
// not lie inside articles or whose texts do not convert.
std::vector<DictionaryEntry> BuildDictionary(const std::vector<DictdIndexEntry>& index,
                                             std::string_view articles);

// The dictionary named name in folder (name.index with name.dict.dz or name.dict); nullopt
// when the files are missing or cannot be read or decompressed.
std::optional<std::vector<DictionaryEntry>> LoadDictdDictionary(const std::string& folder,
                                                                const std::string& name);
