#include "dbf/dbf_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dbf/bytes.h"
#include "dbf/dbf_date.h"

namespace {

using namespace dbf_format;

bool IsGiven(const char* path) {
    return path != nullptr && *path != '\0';
}

bool FitsPath(const char* path) {
    return std::strlen(path) <= kMaxPathLength;
}

}  // namespace

CDbfTable::~CDbfTable() {
    Close();
}

void CDbfTable::SetName(const char* name) {
    m_strName.assign(name != nullptr ? name : "");
    if (m_strName.size() > kMaxNameLength) {
        m_strName.resize(kMaxNameLength);
    }
}

bool CDbfTable::Open(const char* path, const char* textPath, int mode, int textMode) {
    if (m_bOpen) {
        return true;
    }
    if (!IsGiven(path) || !FitsPath(path) || (IsGiven(textPath) && !FitsPath(textPath))) {
        return false;
    }
    bool opened = false;
    if (mode == modeMapRead || mode == modeMapWrite) {
        opened = OpenMapped(path, mode == modeMapWrite);
    } else if (mode == modeFile) {
        opened = OpenFile(path);
    }
    if (!opened || !m_fieldNames.Build(*this)) {
        ReleaseFiles();
        DestroyFields();
        return false;
    }
    m_nMode = mode;
    if (IsGiven(textPath) && !OpenTextStore(textPath, textMode)) {
        ReleaseFiles();
        DestroyFields();
        return false;
    }
    m_nTextMode = IsGiven(textPath) ? textMode : modeNone;
    m_bOpen = true;
    return true;
}

bool CDbfTable::OpenMapped(const char* path, bool writable) {
    m_strPath = path;
    m_pMap.reset(new (std::nothrow) CMappedFile);
    if (!m_pMap || !(writable ? m_pMap->OpenReadWrite(path) : m_pMap->OpenReadOnly(path))) {
        return false;
    }
    m_pData = m_pMap->GetData();
    m_nDataLength = m_pMap->GetLength();
    std::memset(m_Header, 0, kHeaderSize);
    std::memcpy(m_Header, m_pData, std::min(kHeaderSize, m_nDataLength));
    SetRecordCountFromSize(m_nDataLength);

    uint32_t offset = 1;
    for (uint32_t at = kHeaderSize; at + kDescriptorSize <= DescriptorsEnd(m_nDataLength);
         at += kDescriptorSize) {
        if (m_pData[at] == kDescriptorEnd) {
            break;
        }
        if (!AddField(m_pData + at, offset)) {
            return false;
        }
    }
    return true;
}

bool CDbfTable::OpenFile(const char* path) {
    m_strPath = path;
    m_hFile = FileOpen(path, shareRead | shareWrite);
    if (!m_hFile.IsValid()) {
        return false;
    }
    const uint32_t fileSize = FileGetSize(m_hFile);
    if (!FileRead(m_hFile, m_Header, kHeaderSize) ||
        std::find(std::begin(kKnownVersions), std::end(kKnownVersions), m_Header[kVersionAt]) ==
            std::end(kKnownVersions)) {
        return false;
    }
    SetRecordCountFromSize(fileSize);

    uint32_t offset = 1;
    for (uint32_t at = kHeaderSize; at + kDescriptorSize <= DescriptorsEnd(fileSize);
         at += kDescriptorSize) {
        uint8_t descriptor[kDescriptorSize] = {};
        const bool complete = FileRead(m_hFile, descriptor, kDescriptorSize);
        if (descriptor[0] == kDescriptorEnd) {
            break;
        }
        if (!complete || !AddField(descriptor, offset)) {
            return false;
        }
    }
    return true;
}

bool CDbfTable::OpenTextStore(const char* path, int textMode) {
    m_strTextPath = path;
    switch (textMode) {
        case modeNone:
            return m_nMode != modeMapRead;
        case modeMapRead:
        case modeMapWrite:
            m_pTextMap.reset(new (std::nothrow) CMappedFile);
            if (!m_pTextMap ||
                !(textMode == modeMapWrite ? m_pTextMap->OpenReadWrite(path)
                                           : m_pTextMap->OpenReadOnly(path)) ||
                m_pTextMap->GetLength() < kTextHeaderSize) {
                return false;
            }
            m_pTextData = m_pTextMap->GetData();
            m_nTextDataLength = m_pTextMap->GetLength();
            std::memcpy(m_TextHeader, m_pTextData, kTextHeaderSize);
            return true;
        case modeFile:
            m_hTextFile = FileOpen(path, shareRead | shareWrite);
            if (!m_hTextFile.IsValid()) {
                return false;
            }
            m_nTextFileSize = FileGetSize(m_hTextFile);
            return FileRead(m_hTextFile, m_TextHeader, kTextHeaderSize);
        default:
            return false;
    }
}

bool CDbfTable::AddField(const uint8_t* descriptor, uint32_t& offset) {
    auto* field = new (std::nothrow)
        CDbfField(static_cast<int>(GetCount()), offset, descriptor, GetRecordLength());
    if (field == nullptr) {
        return false;
    }
    if (Add(field) < 0) {
        delete field;
        return false;
    }
    offset += field->GetLength();
    return true;
}

uint32_t CDbfTable::DescriptorsEnd(uint32_t fileSize) const {
    // A header length beyond the file means the header is not one of this layout at all.
    return GetHeaderLength() <= fileSize ? GetHeaderLength() : 0;
}

void CDbfTable::SetRecordCountFromSize(uint64_t fileSize) {
    const uint32_t recordLength = GetRecordLength();
    const uint32_t headerLength = GetHeaderLength();
    uint64_t count = 0;
    if (recordLength != 0 && headerLength <= fileSize) {
        count = std::min<uint64_t>(LoadU32(m_Header + kRecordCountAt),
                                   (fileSize - headerLength) / recordLength);
    }
    StoreU32(m_Header + kRecordCountAt, static_cast<uint32_t>(count));
}

bool CDbfTable::Close() {
    if (!m_bOpen) {
        return true;
    }
    // Close cannot fail: a header that cannot be written leaves the file's own. A header that
    // WriteHeader has just written as it stands (through the journal) is not written twice.
    StampHeaderDate();
    if (!m_bHeaderWritten || std::memcmp(m_Header, m_WrittenHeader, kHeaderSize) != 0) {
        WriteHeader();
    }
    if (m_nTextMode == modeMapWrite) {
        FileWriteAt(m_pTextMap->GetHandle(), m_TextHeader, kTextHeaderSize, 0);
    }
    ReleaseFiles();
    DestroyFields();
    m_bOpen = false;
    m_bHeaderWritten = false;
    return true;
}

bool CDbfTable::WriteHeader() {
    if (m_nMode != modeMapWrite && m_nMode != modeFile) {
        return false;
    }
    StampHeaderDate();
    // A mapped file shorter than a header keeps its length: only the bytes it has are written.
    const uint32_t length =
        m_nMode == modeFile ? kHeaderSize : std::min(kHeaderSize, m_nDataLength);
    m_bHeaderWritten = FileWriteAt(GetTableFile(), m_Header, length, 0);
    std::memcpy(m_WrittenHeader, m_Header, kHeaderSize);
    return m_bHeaderWritten;
}

FileHandle CDbfTable::GetTableFile() const {
    return m_pMap ? m_pMap->GetHandle() : m_hFile;
}

bool CDbfTable::FlushTableFile() {
    return (m_nMode == modeMapWrite || m_nMode == modeFile) && FileFlush(GetTableFile());
}

bool CDbfTable::FlushTextStore() {
    return FileFlush(GetTextStoreHandle());
}

bool CDbfTable::TruncateTextStore(uint32_t size) {
    if (m_nTextMode != modeFile || !FileTruncate(m_hTextFile, size)) {
        return false;
    }
    m_nTextFileSize = size;
    return true;
}

void CDbfTable::StampHeaderDate() {
    int year, month, day;
    CDbfDate::FromDayNumber(CDbfDate::Today(), year, month, day);
    m_Header[kDateAt] = static_cast<uint8_t>((year - 1900) % 256);
    m_Header[kDateAt + 1] = static_cast<uint8_t>(month);
    m_Header[kDateAt + 2] = static_cast<uint8_t>(day);
}

void CDbfTable::ReleaseFiles() {
    if (m_hFile.IsValid()) {
        FileClose(m_hFile);
    }
    if (m_hTextFile.IsValid()) {
        FileClose(m_hTextFile);
    }
    m_pMap.reset();
    m_pTextMap.reset();
    m_pData = nullptr;
    m_nDataLength = 0;
    m_pTextData = nullptr;
    m_nTextDataLength = 0;
    m_nTextFileSize = 0;
    m_nMode = modeNone;
    m_nTextMode = modeNone;
}

void CDbfTable::DestroyFields() {
    m_fieldNames.Clear();
    while (GetCount() > 0) {
        const uint32_t last = GetCount() - 1;
        delete GetField(last);
        RemoveAt(last);
    }
}

bool CDbfTable::WriteRecord(uint32_t record, const void* data) {
    if (m_nMode != modeMapWrite || data == nullptr || record < 1 || record > GetRecordCount()) {
        return false;
    }
    const uint64_t start = GetHeaderLength() + uint64_t{record - 1} * GetRecordLength();
    if (start + GetRecordLength() > m_nDataLength) {
        return false;
    }
    return FileWriteAt(GetTableFile(), data, GetRecordLength(), start);
}

CDbfField* CDbfTable::FindField(const char* name) const {
    if (!m_bOpen || name == nullptr) {
        return nullptr;
    }
    const int index = m_fieldNames.Find(name);
    return index >= 0 ? GetField(static_cast<uint32_t>(index)) : nullptr;
}

bool CDbfTable::IsTextBlockOffset(uint32_t offset) const {
    return m_nTextMode == modeFile && IsBlockOffset(offset, m_nTextFileSize);
}

bool CDbfTable::ReadBlockLength(uint32_t offset, uint32_t& length) const {
    uint8_t lengthWord[kBlockLengthSize];
    if (!IsTextBlockOffset(offset) ||
        !FileReadAt(m_hTextFile, lengthWord, sizeof lengthWord, offset)) {
        return false;
    }
    length = LoadU32(lengthWord);
    return IsWholeBlock(offset, length, m_nTextFileSize);
}

std::unique_ptr<char[]> CDbfTable::ReadText(uint32_t offset, uint32_t& length) const {
    length = 0;
    uint32_t textLength = 0;
    if (!ReadBlockLength(offset, textLength)) {
        return nullptr;
    }
    std::unique_ptr<char[]> text(new (std::nothrow) char[uint64_t{textLength} + 1]);
    if (!text || !FileReadAt(m_hTextFile, text.get(), textLength, offset + kBlockLengthSize) ||
        !HasTextEnd(text.get(), textLength)) {
        return nullptr;
    }
    text[textLength] = '\0';
    length = textLength;
    return text;
}

uint32_t CDbfTable::AppendText(const char* text, uint32_t length) {
    if (m_nTextMode != modeFile || (text == nullptr && length != 0)) {
        return 0;
    }
    const uint32_t size = FileSeekToEnd(m_hTextFile);
    if (size == kFileSeekFailed || size > kFileSeekFailed - 7) {
        return 0;
    }
    const auto position = static_cast<uint32_t>(NextBlockOffset(size));
    if (BlockEnd(position, length) > kFileSeekFailed) {
        return 0;
    }
    // The padding, the length word and the text go out in one write.
    std::vector<uint8_t> block(BlockEnd(position, length) - size);
    StoreU32(block.data() + (position - size), length);
    if (length != 0) {
        std::memcpy(block.data() + (position - size) + kBlockLengthSize, text, length);
    }
    const bool written = FileWrite(m_hTextFile, block.data(), static_cast<uint32_t>(block.size()));
    m_nTextFileSize = FileGetSize(m_hTextFile);
    return written ? position : 0;
}

bool CDbfTable::IsWholeTextBlock(uint32_t offset) const {
    uint32_t length = 0;
    return ReadBlockLength(offset, length);
}

bool CDbfTable::ReleaseText(uint32_t offset) {
    if (!IsWholeTextBlock(offset)) {
        return false;
    }
    uint8_t header[kTextHeaderSize];
    const uint32_t link = offset + kChainLinkAt;
    if (FileSeekToBegin(m_hTextFile) != 0 || !FileRead(m_hTextFile, header, sizeof header) ||
        FileSeek(m_hTextFile, static_cast<int32_t>(link), SeekMethod::fromBegin) != link ||
        !FileWrite(m_hTextFile, header + kChainHeadAt, kChainLinkSize)) {
        return false;
    }
    StoreU32(header + kChainHeadAt, offset);
    return FileSeekToBegin(m_hTextFile) == 0 && FileWrite(m_hTextFile, header, sizeof header);
}
