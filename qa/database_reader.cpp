#include "qa/database_reader.h"

#include "layout/db_layout.h"

namespace qa {
namespace {

std::string_view InPlace(const CDbfTable& table, uint32_t offset) {
    const char* text = table.GetMappedText(offset);
    return text != nullptr ? std::string_view(text) : std::string_view();
}

}  // namespace

bool SetReader::Open(const layout::Database& database, int set, std::string& error) {
    m_tables = database.OpenSet(set);
    return Attach(*m_tables, error);
}

bool SetReader::Attach(const layout::SetTables& tables, std::string& error) {
    if (!tables.IsReadable()) {
        error = tables.Failure().Describe();
        return false;
    }
    const CDbfTable& english = tables.english.table;
    m_reader.emplace(&english, tables.link.table);
    const layout::LinkFields& fields = m_reader->Fields();
    if (english.FindField(layout::kEnglishText) == nullptr || !fields.recordNum || !fields.linkTo ||
        !fields.text || !fields.flags) {
        error = std::string("the tables of set ") + layout::SetLetter(tables.set) +
                " lack a field the editor reads";
        return false;
    }
    return true;
}

bool SetReader::Read(uint32_t n, LinkTexts& texts) const {
    const uint8_t* record = m_reader->LinkRecord(n);
    if (record == nullptr) {
        return false;
    }
    const layout::LinkFields& fields = m_reader->Fields();
    texts.linkTo = fields.linkTo.Read(record);
    texts.flags = static_cast<uint8_t>(fields.flags.Read(record));
    texts.indexFrom = fields.indexFrom.Read(record);
    texts.held = m_reader->LinkStore().Text(fields.text.Read(record));
    texts.translation = m_reader->Translation(n);
    texts.comment = m_reader->Comment(n);
    texts.english = m_reader->English(n);
    return true;
}

bool ReadDictionary(const layout::Database& database, std::vector<DictionaryEntry>& entries,
                    std::string& error) {
    const std::unique_ptr<layout::OpenTable> dictionary = database.OpenDictionary();
    if (!dictionary->IsOpen()) {
        error = dictionary->failure.Describe();
        return false;
    }
    CDbfTable& table = dictionary->table;
    CDbfField* english = table.FindField(layout::kDictEnglish);
    CDbfField* russian = table.FindField(layout::kDictRussian);
    if (english == nullptr || russian == nullptr) {
        error = "the dictionary lacks the fields \"ENGLISH\" and \"RUSSIAN\"";
        return false;
    }
    entries.reserve(table.GetRecordCount());
    for (uint32_t n = 1; n <= table.GetRecordCount(); ++n) {
        const uint8_t* record = table.GetRecord(n);
        if (record != nullptr) {
            entries.push_back({std::string(InPlace(table, english->GetUInt32(record))),
                               std::string(InPlace(table, russian->GetUInt32(record))), true});
        }
    }
    return true;
}

}  // namespace qa
