// CDbfTable: one open table: its table file, optionally its text store, the 32-byte header it
// read, and one CDbfField per field descriptor (the array's elements, owned by the table).
//
// Opening, by mode (one for the table file, one for the text store):
//   modeMapRead / modeMapWrite  the file is mapped whole (CMappedFile), read-only or read-write
//   modeFile                    the file is reached through a FileHandle, not mapped
// A text store is opened only when a text path is given; with modeNone it is not opened,
// except that a table file in modeMapRead then fails to open. A text store must hold its
// 8-byte header. A failed Open leaves no file open and no field behind.
//
// Damaged files are read safely:
//   - a record length of 0, or a header length beyond the file, gives a table with no
//     records; otherwise the record count is the smaller of the header's count and the
//     whole records the file holds (a table opened for writing stores it at Close);
//   - a table file shorter than 32 bytes is read as if padded with zero bytes;
//   - descriptors are read only while a whole 32-byte descriptor lies inside the header
//     length, up to the first one beginning with 0x0D, and not at all when the header length
//     lies beyond the file;
//   - a field that reaches past the record length has no value (CDbfField);
//   - records and mapped texts are handed out only when they lie wholly inside the mapping;
//   - texts are read by the rule of a text block (dbf_format.h): a block whose N bytes run
//     past its store, or hold no zero byte, is no text.
// Paths longer than 260 characters are refused by Open; names keep their first 259.
//
// At Close a table opened for writing (modeMapWrite, modeFile) writes its header back over
// bytes 0-31 with today's local date (bytes 1-3), the record count (4-7) and the current
// record (24-27), unless WriteHeader has already written exactly that header; a text store
// mapped read-write gets its 8-byte header back. A modeMapRead table is never written. Close
// cannot fail.
//
// Every write goes through the file's handle (FileWriteAt, FileWrite), never through a
// mapping: a mapped table shows what was written at once, since a file has one page cache,
// and a failed write is seen. Nothing is made durable until FlushTableFile or FlushTextStore.
//
// Failures are reported by the results only (false, null, 0), with errno telling why a write,
// flush or truncation failed. The program is single-threaded; a table is not reentrant (its
// fields decode into shared buffers, its text store handle has one position).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "dbf/bytes.h"
#include "dbf/dbf_field.h"
#include "dbf/dbf_format.h"
#include "dbf/field_name_index.h"
#include "dbf/file_io.h"
#include "dbf/mapped_file.h"
#include "dbf/pointer_array.h"

enum OpenMode : int { modeNone = 0, modeMapRead = 1, modeMapWrite = 2, modeFile = 3 };

inline constexpr size_t kMaxPathLength = 260;
inline constexpr size_t kMaxNameLength = 259;

class CDbfTable : public CPointerArray {
public:
    CDbfTable() = default;
    ~CDbfTable() override;

    void SetName(const char* name);
    const char* GetName() const { return m_strName.c_str(); }

    // True at once, arguments unread, when the table is already open.
    bool Open(const char* path, const char* textPath, int mode, int textMode);
    bool Close();
    bool IsOpen() const { return m_bOpen; }

    uint32_t GetRecordCount() const {
        return m_bOpen ? LoadU32(m_Header + dbf_format::kRecordCountAt) : 0;
    }
    uint16_t GetRecordLength() const { return LoadU16(m_Header + dbf_format::kRecordLengthAt); }
    uint16_t GetHeaderLength() const { return LoadU16(m_Header + dbf_format::kHeaderLengthAt); }
    uint32_t GetCurrentRecord() const { return LoadU32(m_Header + dbf_format::kCurrentRecordAt); }
    void SetCurrentRecord(uint32_t record) {
        StoreU32(m_Header + dbf_format::kCurrentRecordAt, record);
    }

    // Start and length of the mapped table file; null and 0 in the other modes. Record n
    // starts at GetData() + GetHeaderLength() + (n - 1) * GetRecordLength().
    const uint8_t* GetData() const { return m_pData; }
    uint32_t GetDataLength() const { return m_nDataLength; }

    // Record n (1-based) inside the mapping; null when n is not between 1 and the record
    // count (the current record unchanged), when the table is not mapped, or when the record
    // does not lie wholly inside the mapping. Otherwise, and also when not mapped, n becomes
    // the current record. The bytes must not be written through: change a copy and
    // WriteRecord it.
    const uint8_t* GetRecord(uint32_t record);
    // Writes record-length bytes over record n of a modeMapWrite table; the current record is
    // unchanged. False, writing nothing, in any other mode or for a record that does not exist;
    // false also when the write fails.
    bool WriteRecord(uint32_t record, const void* data);
    // Writes the header back over bytes 0-31 of a table opened for writing, stamped with
    // today's date, as Close does; false in the other modes or when the write fails.
    bool WriteHeader();
    // The table file's handle (mapped modes: the mapping's), else an invalid one. Owned by the
    // table.
    FileHandle GetTableFile() const;
    const std::string& GetPath() const { return m_strPath; }
    const std::string& GetTextPath() const { return m_strTextPath; }
    // Make what was written durable (fdatasync); false for a file not open for writing or a
    // failed flush.
    bool FlushTableFile();
    bool FlushTextStore();

    uint32_t GetFieldCount() const { return GetCount(); }
    CDbfField* GetField(uint32_t index) const { return static_cast<CDbfField*>(GetAt(index)); }
    // The first field whose name equals name, ignoring the case of a-z; null when none or
    // when the table is not open. The names are indexed when the table opens, so a look-up
    // per record costs little whatever the number of fields.
    CDbfField* FindField(const char* name) const;

    // Start and length of the mapped text store; null and 0 when it is not mapped.
    const uint8_t* GetTextData() const { return m_pTextData; }
    uint32_t GetTextDataLength() const { return m_nTextDataLength; }
    // The zero-terminated text of the block at offset in the mapped store, read in place by
    // the rule of a text block (dbf_format.h): null for offset 0, for an offset that names no
    // whole block and for a text without its end. This is the only way texts are read out of
    // a mapped store.
    const char* GetMappedText(uint32_t offset) const;

    // The text block at offset, read through the text store's handle (modeFile only): the
    // block's N bytes followed by one zero byte, with length set to N; its text ends at the
    // first zero. Null, with length 0, for an offset that names no whole block of the known
    // store size (dbf_format.h), a text without its end, or a failed read.
    std::unique_ptr<char[]> ReadText(uint32_t offset, uint32_t& length) const;
    // The text store's handle in modeFile, else an invalid handle.
    FileHandle GetTextFile() const { return m_hTextFile; }
    // The text store's handle in any mode (a mapped store's is its mapping's), else an invalid
    // one. Reads through it see the whole file, also what was appended after it was mapped.
    FileHandle GetTextStoreHandle() const {
        return m_pTextMap ? m_pTextMap->GetHandle() : m_hTextFile;
    }
    // The store size the table knows; AppendText keeps it up to date.
    uint32_t GetTextFileSize() const { return m_nTextFileSize; }
    void SetTextFileSize(uint32_t size) { m_nTextFileSize = size; }

    // Whether offset may name a block of the modeFile store: not 0, a multiple of 8, its
    // length word inside the known store size.
    bool IsTextBlockOffset(uint32_t offset) const;
    // Whether offset names a whole block of the modeFile store: IsTextBlockOffset, and the
    // block's N bytes do not run past the known store size.
    bool IsWholeTextBlock(uint32_t offset) const;
    // Appends a block of length bytes of text (a text with its terminating zero, or length 0
    // for an empty text) at the end of a modeFile store, after zero padding up to the next
    // multiple of 8, in one write, and returns the block's offset. 0 when the store is not
    // open as a file or the seek or write fails: the store may then hold a partial block past
    // its old end that no record names. The known store size follows the file.
    uint32_t AppendText(const char* text, uint32_t length);
    // Pushes the block at offset onto the released-block chain of a modeFile store: the block's
    // first four data bytes (offset + 4 to + 7) receive the chain head (header word 1, bytes
    // 4-7), and the header's word 1 becomes offset; for a last block shorter than 4 bytes the
    // store grows by up to 4 bytes. Refuses an offset that names no whole block; a failed step
    // ends the release with false, steps already done staying done.
    bool ReleaseText(uint32_t offset);
    // Cuts a modeFile store back to size bytes and makes that the known size (undoing appends).
    bool TruncateTextStore(uint32_t size);

    int GetMode() const { return m_nMode; }
    int GetTextMode() const { return m_nTextMode; }

private:
    bool OpenMapped(const char* path, bool writable);
    bool OpenFile(const char* path);
    bool OpenTextStore(const char* path, int textMode);
    bool AddField(const uint8_t* descriptor, uint32_t& offset);
    // The length word of the block at offset of the modeFile store; false when offset names no
    // whole block or the read fails.
    bool ReadBlockLength(uint32_t offset, uint32_t& length) const;
    uint32_t DescriptorsEnd(uint32_t fileSize) const;
    void SetRecordCountFromSize(uint64_t fileSize);
    void StampHeaderDate();
    void ReleaseFiles();
    void DestroyFields();

    std::string m_strName;
    std::string m_strPath;
    std::string m_strTextPath;
    int m_nMode = modeNone;
    int m_nTextMode = modeNone;
    bool m_bOpen = false;
    uint8_t m_Header[dbf_format::kHeaderSize] = {};
    // What the last successful WriteHeader wrote, which Close need not write again.
    bool m_bHeaderWritten = false;
    uint8_t m_WrittenHeader[dbf_format::kHeaderSize] = {};
    FieldNameIndex m_fieldNames;

    std::unique_ptr<CMappedFile> m_pMap;
    uint8_t* m_pData = nullptr;
    uint32_t m_nDataLength = 0;
    FileHandle m_hFile;

    std::unique_ptr<CMappedFile> m_pTextMap;
    uint8_t* m_pTextData = nullptr;
    uint32_t m_nTextDataLength = 0;
    uint8_t m_TextHeader[dbf_format::kTextHeaderSize] = {};
    FileHandle m_hTextFile;
    uint32_t m_nTextFileSize = 0;
};

inline const uint8_t* CDbfTable::GetRecord(uint32_t record) {
    if (record < 1 || record > GetRecordCount()) {
        return nullptr;
    }
    SetCurrentRecord(record);
    if (m_pData == nullptr) {
        return nullptr;
    }
    const uint64_t start = GetHeaderLength() + uint64_t{record - 1} * GetRecordLength();
    return start + GetRecordLength() <= m_nDataLength ? m_pData + start : nullptr;
}

inline const char* CDbfTable::GetMappedText(uint32_t offset) const {
    if (m_pTextData == nullptr || !dbf_format::IsBlockOffset(offset, m_nTextDataLength)) {
        return nullptr;
    }
    const uint32_t length = LoadU32(m_pTextData + offset);
    const char* text =
        reinterpret_cast<const char*>(m_pTextData) + offset + dbf_format::kBlockLengthSize;
    if (!dbf_format::IsWholeBlock(offset, length, m_nTextDataLength) ||
        !dbf_format::HasTextEnd(text, length)) {
        return nullptr;
    }
    // The bytes after an empty block's length word are not its text.
    return length != 0 ? text : "";
}
