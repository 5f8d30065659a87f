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

}  // namespace layout
