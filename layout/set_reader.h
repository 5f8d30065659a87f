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

// An integer field of a table, looked up once and read from many records: what
// CDbfField::GetUInt32 reads, a binary field straight from the record without a call, by the
// one reader of integer fields (LoadInteger). A field the table lacks reads as 0, and so does
// a null record. Valid while the table is open.
class IntegerField {
public:
    IntegerField() = default;
    explicit IntegerField(CDbfField* field)
        : m_pField(field),
          m_nOffset(field != nullptr ? field->GetOffset() : 0),
          m_nWidth(field != nullptr ? field->GetLength() : 0),
          m_bDirect(field != nullptr && field->IsBinary() && field->IsInRecord()) {}
    IntegerField(const CDbfTable& table, const char* name) : IntegerField(table.FindField(name)) {}

    explicit operator bool() const { return m_pField != nullptr; }
    CDbfField* Field() const { return m_pField; }
    const char* Name() const { return m_pField != nullptr ? m_pField->GetName() : ""; }

    uint32_t Read(const uint8_t* record) const {
        if (record == nullptr || m_pField == nullptr) {
            return 0;
        }
        return m_bDirect ? LoadInteger(record + m_nOffset, m_nWidth) : m_pField->GetUInt32(record);
    }

private:
    CDbfField* m_pField = nullptr;
    uint32_t m_nOffset = 0;
    uint8_t m_nWidth = 0;
    bool m_bDirect = false;  // a binary field inside the record
};

// Record n of a mapped table, in place; null when n is not between 1 and the record count.
// Unlike CDbfTable::GetRecord it leaves the table's current record alone. The engine's record
// count only counts records that lie whole inside the mapping.
inline const uint8_t* MappedRecord(const CDbfTable& table, uint32_t n) {
    if (n < 1 || n > table.GetRecordCount() || table.GetData() == nullptr) {
        return nullptr;
    }
    return table.GetData() + table.GetHeaderLength() + uint64_t{n - 1} * table.GetRecordLength();
}

// The Link table's fields, each empty when the table lacks it.
struct LinkFields {
    explicit LinkFields(const CDbfTable& link);
    IntegerField recordNum;
    IntegerField indexFrom;
    IntegerField linkFrom;
    IntegerField linkTo;
    IntegerField linkCount;
    IntegerField text;
    IntegerField comment;
    IntegerField block;
    IntegerField flags;
    IntegerField timestamp;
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
    std::string_view English(uint32_t n) const {
        const uint32_t source = m_fields.recordNum.Read(LinkRecord(n));
        const uint8_t* record = m_pEnglish != nullptr ? MappedRecord(*m_pEnglish, source) : nullptr;
        return record != nullptr ? m_englishStore.Text(m_englishText.Read(record))
                                 : std::string_view();
    }
    std::string_view Translation(uint32_t n) const { return LinkedText(n, m_fields.text); }
    std::string_view Comment(uint32_t n) const { return LinkedText(n, m_fields.comment); }

private:
    std::string_view LinkedText(uint32_t n, const IntegerField& field) const {
        const uint32_t target = m_fields.linkTo.Read(LinkRecord(n));
        return m_linkStore.Text(field.Read(LinkRecord(target)));
    }

    const CDbfTable* m_pEnglish;
    const CDbfTable& m_link;
    LinkFields m_fields;
    IntegerField m_englishText;
    StoreView m_englishStore;
    StoreView m_linkStore;
};

}  // namespace layout
