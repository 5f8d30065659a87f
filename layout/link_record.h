// Reading the database's records by the layout's rules: integer fields by name, the texts that
// offset fields name, and a Link record as the main window shows it. Every function reads
// through the table engine's bounded accessors, so a damaged table or store reads as 0 or as
// an empty text, never outside a file. A null table reads as 0 or empty.
#pragma once

#include <cstdint>
#include <string>

#include "dbf/dbf_table.h"

namespace layout {

// The 32-bit value of an integer field of a record (the record's bytes); 0 when the table has
// no such field or the record is null.
uint32_t ReadUInt32(const CDbfTable* table, const uint8_t* record, const char* field);
// The same for record number n, which becomes the table's current record; 0 when the record
// does not exist.
uint32_t ReadFieldUInt32(CDbfTable* table, uint32_t record, const char* field);
// The text that an offset field of a record names in the Link store, read through the file as
// the editor reads it (or in place, by the same rule, from a store a reader mapped); empty for
// offset 0, a refused offset or an unreadable block. Fetches the record, which becomes the
// table's current record.
std::string ReadStoredText(CDbfTable* table, uint32_t record, const char* field);
// The text that an offset field of a record names in a mapped text store (English store,
// dictionary), read in place through the bounded accessor; empty when it lies outside.
std::string ReadMappedText(CDbfTable* table, uint32_t record, const char* field);

// What the main window shows of Link record n: the source text through "RECORD NUM", the
// translation and comment through "LINK TO", the rest from the record itself. A missing
// field reads as 0, so a record without "LINK TO" shows no translation.
struct LinkRecordView {
    uint32_t source = 0;  // "RECORD NUM": the English record
    uint32_t target = 0;  // "LINK TO": the Link record whose texts are shown
    std::string english;
    std::string russian;
    std::string comment;
    uint32_t block = 0;
    uint8_t flags = 0;
    uint32_t timestamp = 0;
};
// Reads Link record n into view; false, with view untouched, when either table is null or the
// record does not exist. Afterwards the Link table's current record is "LINK TO"'s record
// when that exists, else n (the texts are read through it).
bool ReadLinkRecord(CDbfTable* english, CDbfTable* link, uint32_t n, LinkRecordView& view);

}  // namespace layout
