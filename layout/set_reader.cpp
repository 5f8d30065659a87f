#include "layout/set_reader.h"

#include <cstring>

#include "dbf/dbf_format.h"
#include "dbf/file_io.h"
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

SetReader::SetReader(const CDbfTable* english, const CDbfTable& link, const LockFile* lock)
    : m_pEnglish(english),
      m_link(link),
      m_pLock(lock),
      m_fields(link),
      m_englishText(english != nullptr ? english->FindField(kEnglishText) : nullptr),
      m_englishStore(english != nullptr ? StoreView(*english) : StoreView()),
      m_linkStore(link) {}

std::string_view SetReader::EnglishOf(const uint8_t* linkRecord) const {
    const uint32_t source = m_fields.recordNum.Read(linkRecord);
    const uint8_t* record = m_pEnglish != nullptr ? MappedRecord(*m_pEnglish, source) : nullptr;
    return record != nullptr ? m_englishStore.Text(m_englishText.Read(record)) : std::string_view();
}

void SetReader::CopyText(uint32_t offset, std::string& text) const {
    if (m_linkStore.IsWholeBlock(offset)) {
        text.assign(m_linkStore.Text(offset));
        return;
    }
    // Perhaps a block beyond the mapping: read from the file by the same rule.
    text.clear();
    const FileHandle store = m_link.GetTextStoreHandle();
    const uint64_t size = FileGetSize(store);
    uint8_t word[dbf_format::kBlockLengthSize];
    if (!dbf_format::IsBlockOffset(offset, size) || !FileReadAt(store, word, sizeof word, offset)) {
        return;
    }
    const uint32_t length = LoadU32(word);
    if (!dbf_format::IsWholeBlock(offset, length, size)) {
        return;
    }
    text.resize(length);
    if (!FileReadAt(store, text.data(), length, uint64_t{offset} + dbf_format::kBlockLengthSize)) {
        text.clear();
        return;
    }
    text.resize(dbf_format::BlockText(text.data(), length).size());
}

void SetReader::CopyOnce(uint32_t n, RecordCopy& copy) const {
    const uint8_t* record = LinkRecord(n);
    copy.record.assign(record, record + m_link.GetRecordLength());
    const uint8_t* target = LinkRecord(m_fields.linkTo.Read(record));
    CopyText(m_fields.text.Read(target), copy.translation);
    CopyText(m_fields.comment.Read(target), copy.comment);
    copy.english = EnglishOf(copy.record.data());
}

bool SetReader::Read(uint32_t n, RecordCopy& copy, bool* interrupted) const {
    if (LinkRecord(n) == nullptr) {
        return false;
    }
    if (m_pLock == nullptr) {
        CopyOnce(n, copy);
        return true;
    }
    for (;;) {
        const LockFile::Moment moment = m_pLock->WaitForQuiet();
        CopyOnce(n, copy);
        if (moment.interrupted) {
            if (interrupted != nullptr) {
                *interrupted = true;
            }
            return false;
        }
        if (m_pLock->Unchanged(moment)) {
            return true;
        }
    }
}

}  // namespace layout
