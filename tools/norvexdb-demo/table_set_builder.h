// TableSetBuilder: the four tables of one table set (English, Russian, Link, Mapper) and the two
// text stores, built in memory from the set's texts.
//
//   English  one record per text, in the texts' order: "INDEX" (4), "GUID" (16), "TEXT" (4).
//            "INDEX" is a 32-bit hash of the text, made unique per distinct text (a collision
//            moves on to the next free value; 0 is never used); "GUID" is 16 bytes derived
//            from the text. Equal texts share both.
//   Link     one record per English record, in ascending unsigned order of "INDEX FROM", equal
//            indexes in English order: "RECORD NUM" (4), "INDEX FROM" (4), "LINK FROM" (4),
//            "LINK TO" (2, or 4 above 65,535 records), "LINK CNT" (1), "TEXT" (4),
//            "COMMENT" (4), "BLOCK" (1), "FLAGS" (1), "TIMESTAMP" (4). The records of one
//            English text (twins) point "LINK FROM" and "LINK TO" at the first of them and
//            carry their number in "LINK CNT" (at most 255); a record without twins points at
//            itself. Each record keeps its own translation in "TEXT". The header's current
//            record is record 1.
//   Russian  one record per Link record: "RECORD NUM" (4, the Link record), "INDEX" (4),
//            "BLOCK" (1); no text store.
//   Mapper   one record per Link record: the key "RECORD NUM" (4, its own number) and
//            "LINK FROM" (4, also its own number).
//
// All integer fields are binary 'C' fields. The state of each record is drawn from a random
// sequence seeded by the caller: most records hold their translation ("FLAGS" 0x10), some have
// none (text 0) or an empty one, some are marked translated, checked or bookmarked, some carry
// a comment ("FLAGS" 0x08), and the edited ones a time stamp from 2004 or 2005. The same texts
// and seed always give the same bytes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/dbfwrite/dbf_writer.h"
#include "tools/norvexdb-demo/text_set.h"

// The built tables; each writer holds its whole file.
struct TableSetFiles {
    DbfWriter english;
    TextStoreWriter englishStore;
    DbfWriter russian;
    DbfWriter link;
    TextStoreWriter linkStore;
    DbfWriter mapper;
    uint32_t twinGroups = 0;  // English texts that more than one record holds
};

class TableSetBuilder {
public:
    TableSetBuilder(const TextSet& texts, uint32_t seed);

    TableSetFiles Build();

private:
    // One Link record before it is written.
    struct LinkRow {
        uint32_t english = 0;  // the English record, 1-based
        uint32_t linkTo = 0;   // the first Link record of its twins, 1-based
        uint32_t twinCount = 1;
        uint32_t text = 0;
        uint32_t comment = 0;
        uint8_t flags = 0;
        uint32_t timestamp = 0;
    };

    void AssignIndexes();
    void OrderLinks();
    uint32_t BindTwins();
    void Decorate(LinkRow& row, TextStoreWriter& linkStore);
    // Whether a draw from the random sequence falls within percent of 100.
    bool Chance(uint32_t percent);

    DbfWriter WriteEnglish(TextStoreWriter& englishStore) const;
    DbfWriter WriteLink() const;
    DbfWriter WriteRussian() const;
    DbfWriter WriteMapper() const;

    const TextSet& m_texts;
    std::mt19937 m_random;
    std::vector<uint32_t> m_indexes;  // "INDEX" of each text
    std::vector<LinkRow> m_links;     // in Link order
    std::vector<std::string> m_comments;
};
