#include "qa/database_reader.h"

#include <cstring>

#include "dbf/bytes.h"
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
    m_englishText = m_english.FindField(layout::kEnglishText);
    m_recordNum = m_link.FindField(layout::kLinkRecordNum);
    m_linkTo = m_link.FindField(layout::kLinkLinkTo);
    m_text = m_link.FindField(layout::kLinkText);
    m_flags = m_link.FindField(layout::kLinkFlags);
    m_indexFrom = m_link.FindField(layout::kLinkIndexFrom);
    if (m_englishText == nullptr || m_recordNum == nullptr || m_linkTo == nullptr ||
        m_text == nullptr || m_flags == nullptr) {
        error =
            std::string("the tables of set ") + tables.comboItem + " lack a field the editor reads";
        return false;
    }
    return true;
}

std::string_view SetReader::LinkText(uint32_t record, CDbfField* field) {
    const uint8_t* bytes = m_link.GetRecord(record);
    const uint32_t offset = bytes != nullptr ? field->GetUInt32(bytes) : 0;
    const uint64_t size = m_link.GetTextDataLength();
    if (offset == 0 || offset % 8 != 0 || uint64_t{offset} + 4 > size) {
        return {};
    }
    const uint8_t* block = m_link.GetTextData() + offset;
    const uint32_t length = LoadU32(block);
    if (uint64_t{offset} + 4 + length > size) {
        return {};
    }
    const char* text = reinterpret_cast<const char*>(block + 4);
    const void* zero = std::memchr(text, 0, length);
    return std::string_view(text, zero != nullptr ? static_cast<const char*>(zero) - text : length);
}

bool SetReader::Read(uint32_t n, LinkTexts& texts) {
    const uint8_t* record = m_link.GetRecord(n);
    if (record == nullptr) {
        return false;
    }
    const uint32_t source = m_recordNum->GetUInt32(record);
    const uint32_t linkTo = m_linkTo->GetUInt32(record);
    texts.linkTo = linkTo;
    texts.flags = static_cast<uint8_t>(m_flags->GetUInt32(record));
    texts.indexFrom = m_indexFrom != nullptr ? m_indexFrom->GetUInt32(record) : 0;
    texts.held = LinkText(n, m_text);
    texts.translation = linkTo == n ? texts.held : LinkText(linkTo, m_text);
    const uint8_t* english = m_english.GetRecord(source);
    texts.english = english != nullptr ? InPlace(m_english, m_englishText->GetUInt32(english))
                                       : std::string_view();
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
