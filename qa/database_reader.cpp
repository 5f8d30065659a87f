#include "qa/database_reader.h"

#include "layout/db_layout.h"

namespace qa {
namespace {

std::string PathIn(const std::string& folder, const char* relative) {
    return layout::ResolvePath((folder + "/" + relative).c_str());
}

// Opens a table and its text store, both mapped read-only.
bool OpenReadOnly(CDbfTable& table, const std::string& folder, const layout::TableSpec& spec,
                  std::string& error) {
    const std::string dbf = PathIn(folder, spec.dbf);
    const std::string dbv = PathIn(folder, spec.dbv);
    table.SetName(spec.name);
    if (!table.Open(dbf.c_str(), dbv.c_str(), modeMapRead, modeMapRead)) {
        error = "cannot open " + dbf + " with " + dbv;
        return false;
    }
    return true;
}

std::string_view InPlace(const CDbfTable& table, uint32_t offset) {
    const char* text = table.GetMappedText(offset);
    return text != nullptr ? std::string_view(text) : std::string_view();
}

}  // namespace

bool SetReader::Open(const std::string& folder, int set, std::string& error) {
    const layout::TableSet& tables = layout::kTableSets[set];
    if (!OpenReadOnly(m_english, folder, tables.english, error) ||
        !OpenReadOnly(m_link, folder, tables.link, error)) {
        return false;
    }
    m_reader.emplace(&m_english, m_link);
    const layout::LinkFields& fields = m_reader->Fields();
    if (m_english.FindField(layout::kEnglishText) == nullptr || !fields.recordNum ||
        !fields.linkTo || !fields.text || !fields.flags) {
        error =
            std::string("the tables of set ") + tables.comboItem + " lack a field the editor reads";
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
    texts.english = m_reader->English(n);
    return true;
}

bool ReadDictionary(const std::string& folder, std::vector<DictionaryEntry>& entries,
                    std::string& error) {
    CDbfTable table;
    if (!OpenReadOnly(table, folder, layout::kDictionary, error)) {
        return false;
    }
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
                               std::string(InPlace(table, russian->GetUInt32(record)))});
        }
    }
    return true;
}

}  // namespace qa
