// Reading a whole table set in place, fast: the fields of each table looked up once, records
// addressed inside the mapping, texts read from the mapped stores exactly as the main window
// reads them (layout/link_record.h does the same record by record, through the engine).
//
// A SetReader borrows its tables, which must be open with mapped stores (OpenReadOnly in
// layout/database_files.h) and stay open while it is used. A missing field reads as 0, a
// record that does not exist as null, a text that cannot be read as empty.
#pragma once

#include <cstdint>
#include <string_view>

#include "dbf/dbf_table.h"
#include "layout/store_view.h"

namespace layout {

// The 32-bit value of an integer field of a record; 0 for a null field or record.
inline uint32_t FieldValue(CDbfField* field, const uint8_t* record) {
    return field != nullptr && record != nullptr ? field->GetUInt32(record) : 0;
}

// Record n of a mapped table, in place; null when n is not between 1 and the record count.
// Unlike CDbfTable::GetRecord it leaves the table's current record alone.
const uint8_t* MappedRecord(const CDbfTable& table, uint32_t n);

// The Link table's fields, each null when the table lacks it.
struct LinkFields {
    explicit LinkFields(const CDbfTable& link);
    CDbfField* recordNum;
    CDbfField* indexFrom;
    CDbfField* linkFrom;
    CDbfField* linkTo;
    CDbfField* linkCount;
    CDbfField* text;
    CDbfField* comment;
    CDbfField* block;
    CDbfField* flags;
    CDbfField* timestamp;
};

class SetReader {
public:
    // english may be null: the English texts then read as empty.
    SetReader(const CDbfTable* english, const CDbfTable& link);

    uint32_t RecordCount() const { return m_link.GetRecordCount(); }
    const uint8_t* LinkRecord(uint32_t n) const { return MappedRecord(m_link, n); }
    const LinkFields& Fields() const { return m_fields; }
    const StoreView& LinkStore() const { return m_linkStore; }

    // What the main window shows for Link record n: the English text of the English record
    // that "RECORD NUM" names, and the translation and comment of the Link record that
    // "LINK TO" names.
    std::string_view English(uint32_t n) const;
    std::string_view Translation(uint32_t n) const;
    std::string_view Comment(uint32_t n) const;

private:
    std::string_view LinkedText(uint32_t n, CDbfField* field) const;

    const CDbfTable* m_pEnglish;
    const CDbfTable& m_link;
    LinkFields m_fields;
    CDbfField* m_pEnglishText;
    StoreView m_englishStore;
    StoreView m_linkStore;
};

}  // namespace layout
