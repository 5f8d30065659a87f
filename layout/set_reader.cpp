#include "layout/set_reader.h"

#include "layout/db_layout.h"

namespace layout {

LinkFields::LinkFields(const CDbfTable& link)
    : recordNum(link, kLinkRecordNum),
      indexFrom(link, kLinkIndexFrom),
      linkFrom(link, kLinkLinkFrom),
      linkTo(link, kLinkLinkTo),
      linkCount(link, kLinkLinkCount),
      text(link, kLinkText),
      comment(link, kLinkComment),
      block(link, kLinkBlock),
      flags(link, kLinkFlags),
      timestamp(link, kLinkTimestamp) {}

SetReader::SetReader(const CDbfTable* english, const CDbfTable& link)
    : m_pEnglish(english),
      m_link(link),
      m_fields(link),
      m_englishText(english != nullptr ? english->FindField(kEnglishText) : nullptr),
      m_englishStore(english != nullptr ? StoreView(*english) : StoreView()),
      m_linkStore(link) {}

std::string_view SetReader::English(uint32_t n) const {
    const uint32_t source = m_fields.recordNum.Read(LinkRecord(n));
    const uint8_t* record = m_pEnglish != nullptr ? MappedRecord(*m_pEnglish, source) : nullptr;
    return record != nullptr ? m_englishStore.MappedText(m_englishText.Read(record))
                             : std::string_view();
}

std::string_view SetReader::Translation(uint32_t n) const {
    return LinkedText(n, m_fields.text);
}

std::string_view SetReader::Comment(uint32_t n) const {
    return LinkedText(n, m_fields.comment);
}

std::string_view SetReader::LinkedText(uint32_t n, const IntegerField& field) const {
    const uint32_t target = m_fields.linkTo.Read(LinkRecord(n));
    return m_linkStore.FileText(field.Read(LinkRecord(target)));
}

}  // namespace layout
