// Reading a whole table set in place, fast: the fields of each table looked up once, records
// addressed inside the mapping, texts read from the mapped stores exactly as the main window
// reads them (layout/link_record.h does the same record by record, through the engine).
//
// A SetReader borrows its tables, which must be open with mapped stores (Database::OpenSet)
// and stay open while it is used. A missing field reads as 0, a record that does not exist as
// null, a text that cannot be read as empty. The views it hands out are views into the
// mappings: they are what the files hold at the time, which is the whole truth only while
// nothing writes the set (a pass of Database::ReadSet, or the writer itself); beside a writer,
// Read takes each record whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/dbf_table.h"
#include "layout/lock_file.h"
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

// One Link record as the main window shows it, taken whole at one moment (SetReader::Read):
// copies of the record's bytes and of its shown texts, which stay as they are whatever a writer
// does afterwards. The English text is a view into its store, which nothing writes.
struct RecordCopy {
    std::vector<uint8_t> record;  // the Link record's own bytes
    std::string_view english;
    std::string translation;  // through "LINK TO"
    std::string comment;      // through "LINK TO"
};

class SetReader {
public:
    // english may be null: the English texts then read as empty. lock: the database's lock
    // file, when a writer may change the set while it is read (Read then takes each record at
    // one moment); null when nothing else writes it.
    SetReader(const CDbfTable* english, const CDbfTable& link, const LockFile* lock = nullptr);

    // Reads Link record n whole, as the window showed it at one moment between changes; a
    // text saved since the set was opened is read from the store's file. False when n names
    // no record, or when the writer ended in the middle of a change (interrupted then says
    // so; the copy holds what the crash left).
    bool Read(uint32_t n, RecordCopy& copy, bool* interrupted = nullptr) const;

    uint32_t RecordCount() const { return m_link.GetRecordCount(); }
    const uint8_t* LinkRecord(uint32_t n) const { return MappedRecord(m_link, n); }
    const LinkFields& Fields() const { return m_fields; }
    const StoreView& LinkStore() const { return m_linkStore; }

    // What the main window shows for Link record n: the English text of the English record
    // that "RECORD NUM" names, and the translation and comment of the Link record that
    // "LINK TO" names.
    std::string_view English(uint32_t n) const { return EnglishOf(LinkRecord(n)); }
    std::string_view Translation(uint32_t n) const { return LinkedText(n, m_fields.text); }
    std::string_view Comment(uint32_t n) const { return LinkedText(n, m_fields.comment); }

private:
    std::string_view LinkedText(uint32_t n, const IntegerField& field) const {
        const uint32_t target = m_fields.linkTo.Read(LinkRecord(n));
        return m_linkStore.Text(field.Read(LinkRecord(target)));
    }
    // The English text of the English record a Link record's bytes name.
    std::string_view EnglishOf(const uint8_t* linkRecord) const;
    // The text of offset as StoreView::Text reads it, from the store's file when the block lies
    // beyond the mapping (appended since it was mapped).
    void CopyText(uint32_t offset, std::string& text) const;
    void CopyOnce(uint32_t n, RecordCopy& copy) const;

    const CDbfTable* m_pEnglish;
    const CDbfTable& m_link;
    const LockFile* m_pLock;
    LinkFields m_fields;
    IntegerField m_englishText;
    StoreView m_englishStore;
    StoreView m_linkStore;
};

}  // namespace layout
