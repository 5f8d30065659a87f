#include "layout/set_reader.h"

#include "layout/db_layout.h"

namespace layout {

const uint8_t* MappedRecord(const CDbfTable& table, uint32_t n) {
    // The engine's record count only counts records that lie whole inside the mapping.
    if (n < 1 || n > table.GetRecordCount() || table.GetData() == nullptr) {
        return nullptr;
    }
    return table.GetData() + table.GetHeaderLength() + uint64_t{n - 1} * table.GetRecordLength();
}

LinkFields::LinkFields(const CDbfTable& link)
    : recordNum(link.FindField(kLinkRecordNum)),
      indexFrom(link.FindField(kLinkIndexFrom)),
      linkFrom(link.FindField(kLinkLinkFrom)),
      linkTo(link.FindField(kLinkLinkTo)),
      linkCount(link.FindField(kLinkLinkCount)),
      text(link.FindField(kLinkText)),
      comment(link.FindField(kLinkComment)),
      block(link.FindField(kLinkBlock)),
      flags(link.FindField(kLinkFlags)),
      timestamp(link.FindField(kLinkTimestamp)) {}

SetReader::SetReader(const CDbfTable* english, const CDbfTable& link)
    : m_pEnglish(english),
      m_link(link),
      m_fields(link),
      m_pEnglishText(english != nullptr ? english->FindField(kEnglishText) : nullptr),
      m_englishStore(english != nullptr ? StoreView(*english) : StoreView()),
      m_linkStore(link) {}

std::string_view SetReader::English(uint32_t n) const {
    const uint32_t source = FieldValue(m_fields.recordNum, LinkRecord(n));
    const uint8_t* record = m_pEnglish != nullptr ? MappedRecord(*m_pEnglish, source) : nullptr;
    return record != nullptr ? m_englishStore.MappedText(FieldValue(m_pEnglishText, record))
                             : std::string_view();
}

std::string_view SetReader::Translation(uint32_t n) const {
    return LinkedText(n, m_fields.text);
}

std::string_view SetReader::Comment(uint32_t n) const {
    return LinkedText(n, m_fields.comment);
}

std::string_view SetReader::LinkedText(uint32_t n, CDbfField* field) const {
    const uint32_t target = FieldValue(m_fields.linkTo, LinkRecord(n));
    return m_linkStore.FileText(FieldValue(field, LinkRecord(target)));
}

}  // namespace layout
