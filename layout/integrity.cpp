#include "layout/integrity.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <span>

#include "dbf/bytes.h"
#include "layout/block_bits.h"
#include "layout/change.h"
#include "layout/compact.h"
#include "layout/set_reader.h"
#include "layout/store_view.h"

namespace layout {

namespace {

// The layout's fields of each table (docs/database-layout.md): every one a binary 'C' field
// (flags 4) of a width from minWidth to maxWidth.
struct FieldRule {
    const char* name;
    uint8_t minWidth;
    uint8_t maxWidth;
};

constexpr FieldRule kEnglishRules[] = {
    {kEnglishIndex, 4, 4}, {kEnglishGuid, kGuidLength, kGuidLength}, {kEnglishText, 4, 4}};
constexpr FieldRule kLinkRules[] = {
    {kLinkRecordNum, 4, 4}, {kLinkIndexFrom, 4, 4}, {kLinkLinkFrom, 4, 4}, {kLinkLinkTo, 2, 4},
    {kLinkLinkCount, 1, 4}, {kLinkText, 4, 4},      {kLinkComment, 4, 4},  {kLinkBlock, 1, 4},
    {kLinkFlags, 1, 4},     {kLinkTimestamp, 4, 4}};
constexpr const char* kRussianRecordNum = "RECORD NUM";
constexpr const char* kRussianIndex = "INDEX";
constexpr const char* kRussianBlock = "BLOCK";
constexpr FieldRule kRussianRules[] = {
    {kRussianRecordNum, 4, 4}, {kRussianIndex, 4, 4}, {kRussianBlock, 1, 4}};
constexpr FieldRule kMapperRules[] = {{kMapperLinkFrom, 4, 4}};
constexpr FieldRule kDictionaryRules[] = {{kDictEnglish, 4, 4}, {kDictRussian, 4, 4}};

// The Mapper's key is its first field, whatever its name.
constexpr FieldRule kMapperKeyRule = {"", 4, 4};

constexpr uint8_t kDescriptorEnd = 0x0D;
constexpr uint32_t kDescriptorSize = 32;
constexpr uint8_t kKnownVersions[] = {0x02, 0x03, 0x30, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};
constexpr uint64_t kLargestStore = 0xFFFFFFFFull;
// Progress is reported after every so many records.
constexpr uint32_t kProgressStep = 1 << 14;

std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

bool IsBinary(const CDbfField& field) {
    return field.GetType() == 'C' && field.GetFlags() == 4;
}

// The largest value an integer field of its width holds.
uint32_t LargestValue(const CDbfField& field) {
    return field.GetLength() >= 4 ? 0xFFFFFFFFu : (1u << (8 * field.GetLength())) - 1;
}

bool IsValidTimestamp(uint32_t stamp) {
    const DateTime t = DecodeTimestamp(stamp);
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour < 24 &&
           t.minute < 60 && t.second < 60;
}

uint64_t FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// The problems found, at most a limit per file; the others are counted.
class ProblemList {
public:
    ProblemList(IntegrityReport& report, uint32_t limit) : m_report(report), m_nLimit(limit) {}
    ~ProblemList() {
        for (const auto& [file, count] : m_counts) {
            if (m_nLimit != 0 && count > m_nLimit) {
                m_report.omitted.emplace_back(file, count - m_nLimit);
            }
        }
    }

    void Add(const std::string& file, uint32_t record, const char* field, std::string message) {
        if (++m_counts[file] <= m_nLimit || m_nLimit == 0) {
            m_report.problems.push_back({file, record, field, std::move(message)});
        }
    }

private:
    IntegrityReport& m_report;
    uint32_t m_nLimit;
    std::map<std::string, uint64_t> m_counts;
};

class Progress {
public:
    Progress(const std::function<void(double)>& report, uint64_t total)
        : m_report(report), m_nTotal(total) {}
    void Advance(uint32_t records) {
        m_nDone += records;
        if (m_report && m_nTotal != 0) {
            m_report(std::min(1.0, static_cast<double>(m_nDone) / static_cast<double>(m_nTotal)));
        }
    }

private:
    const std::function<void(double)>& m_report;
    uint64_t m_nTotal;
    uint64_t m_nDone = 0;
};

// A table of the check, opened read-only, and the name its problems give it.
struct CheckedTable {
    TableFiles files;
    std::string name;       // the table file's name
    std::string storeName;  // the text store's name
    CDbfTable table;
    bool open = false;
};

class Checker {
public:
    Checker(IntegrityReport& report, const IntegrityOptions& options)
        : m_report(report),
          m_problems(report, options.maxProblemsPerFile),
          m_progressReport(options.progress) {}

    // Opens a table, reporting why when it cannot be.
    void Open(CheckedTable& checked, const TableFiles& files) {
        checked.files = files;
        checked.name = FileName(files.dbf);
        checked.storeName = FileName(files.dbv);
        const ReadFailure failure = OpenReadOnly(checked.table, files);
        checked.open = !failure;
        if (failure.busy) {
            m_report.busy = m_report.busy ? m_report.busy : failure;
        } else if (failure) {
            m_problems.Add(FileName(failure.file), 0, "", failure.reason);
        }
        m_nTotal += checked.open ? checked.table.GetRecordCount() : 0;
    }

    void StartProgress() { m_pProgress = std::make_unique<Progress>(m_progressReport, m_nTotal); }
    void FinishProgress() {
        if (m_progressReport) {
            m_progressReport(1.0);
        }
    }

    void CheckDictionary(CheckedTable& dictionary) {
        if (!CheckTableFile(dictionary, kDictionaryRules)) {
            return;
        }
        CheckStoreFits(dictionary);
        CheckTextOffsets(dictionary, {kDictEnglish, kDictRussian});
    }

    void CheckSet(CheckedTable& english, CheckedTable& russian, CheckedTable& link,
                  CheckedTable& mapper) {
        const bool englishOk = CheckTableFile(english, kEnglishRules) && CheckStoreFits(english);
        if (englishOk) {
            CheckTextOffsets(english, {kEnglishText});
        }
        const bool linkOk = CheckTableFile(link, kLinkRules) && CheckStoreFits(link);
        if (linkOk) {
            CheckLink(link, englishOk ? &english.table : nullptr);
        }
        if (CheckTableFile(russian, kRussianRules) && linkOk) {
            CheckRussian(russian, link.table);
        }
        if (CheckTableFile(mapper, kMapperRules, &kMapperKeyRule) && linkOk) {
            CheckMapper(mapper, link.table);
        }
    }

private:
    void Add(const std::string& file, uint32_t record, const char* field, std::string message) {
        m_problems.Add(file, record, field, std::move(message));
    }

    void Advance(uint32_t n) {
        if (n % kProgressStep == 0) {
            m_pProgress->Advance(kProgressStep);
        }
    }

    // The header against the file's size and the descriptors against the layout; false when
    // the records cannot be read at all (a table that could not be opened, no record length).
    bool CheckTableFile(const CheckedTable& checked, std::span<const FieldRule> rules,
                        const FieldRule* keyRule = nullptr) {
        if (!checked.open) {
            return false;
        }
        const CDbfTable& table = checked.table;
        const std::string& file = checked.name;
        const uint64_t size = table.GetDataLength();
        if (size < kHeaderSize) {
            Add(file, 0, "",
                Format("is %llu bytes long, shorter than its 32-byte header",
                       static_cast<unsigned long long>(size)));
            return false;
        }
        const uint8_t* header = table.GetData();
        if (std::find(std::begin(kKnownVersions), std::end(kKnownVersions), header[0]) ==
            std::end(kKnownVersions)) {
            Add(file, 0, "", Format("version byte 0x%02X is not a dBase version", header[0]));
        }
        const uint32_t headerLength = table.GetHeaderLength();
        const uint32_t recordLength = table.GetRecordLength();
        if (headerLength > size) {
            Add(file, 0, "",
                Format("header length %u runs past the end of the file (%llu bytes)", headerLength,
                       static_cast<unsigned long long>(size)));
            return false;
        }
        CheckDescriptorEnd(checked, headerLength);
        if (recordLength == 0) {
            Add(file, 0, "", "record length is 0: no record can be read");
            return false;
        }
        CheckRecordCount(checked, size);
        for (const FieldRule& rule : rules) {
            CheckField(checked, table.FindField(rule.name), rule, rule.name);
        }
        if (keyRule != nullptr) {
            CheckField(checked, table.GetFieldCount() > 0 ? table.GetField(0) : nullptr, *keyRule,
                       "the key (first field)");
        }
        return true;
    }

    void CheckDescriptorEnd(const CheckedTable& checked, uint32_t headerLength) {
        const uint8_t* header = checked.table.GetData();
        for (uint32_t at = kHeaderSize; at < headerLength; at += kDescriptorSize) {
            if (header[at] == kDescriptorEnd) {
                return;
            }
        }
        Add(checked.name, 0, "", "no 0x0D byte ends the field descriptors inside the header");
    }

    void CheckRecordCount(const CheckedTable& checked, uint64_t size) {
        const CDbfTable& table = checked.table;
        const uint32_t claimed = LoadU32(table.GetData() + 4);
        const uint64_t whole = (size - table.GetHeaderLength()) / table.GetRecordLength();
        if (claimed > whole) {
            Add(checked.name, 0, "",
                Format("the header counts %u records, the file holds %llu whole ones", claimed,
                       static_cast<unsigned long long>(whole)));
            return;
        }
        const uint64_t end = table.GetHeaderLength() + uint64_t{claimed} * table.GetRecordLength();
        // One byte may follow the records: the end-of-file mark 0x1A.
        if (size > end + 1) {
            Add(checked.name, 0, "",
                Format("%llu bytes follow the last of the %u records the header counts",
                       static_cast<unsigned long long>(size - end), claimed));
        }
    }

    void CheckField(const CheckedTable& checked, const CDbfField* field, const FieldRule& rule,
                    const char* name) {
        if (field == nullptr) {
            Add(checked.name, 0, name, "is missing");
        } else if (!IsBinary(*field)) {
            Add(checked.name, 0, name,
                Format("is of kind %c with flags %u, not a binary field (kind C, flags 4)",
                       field->GetType(), field->GetFlags()));
        } else if (field->GetLength() < rule.minWidth || field->GetLength() > rule.maxWidth) {
            Add(checked.name, 0, name,
                rule.minWidth == rule.maxWidth
                    ? Format("is %u bytes wide instead of %u", field->GetLength(), rule.minWidth)
                    : Format("is %u bytes wide instead of %u to %u", field->GetLength(),
                             rule.minWidth, rule.maxWidth));
        } else if (!field->IsInRecord()) {
            Add(checked.name, 0, name, "reaches past the record length");
        }
    }

    // A store the engine can address: below 4 GiB.
    bool CheckStoreFits(const CheckedTable& checked) {
        const uint64_t size = FileSize(checked.files.dbv);
        if (size > kLargestStore) {
            Add(checked.storeName, 0, "",
                Format("is %llu bytes long: a store must stay below 4 GiB",
                       static_cast<unsigned long long>(size)));
            return false;
        }
        return true;
    }

    // The offsets of a table whose store is read in place (English texts, the dictionary):
    // each names a whole block whose text ends with a zero byte inside it.
    void CheckTextOffsets(CheckedTable& checked, std::initializer_list<const char*> names) {
        const StoreView store(checked.table);
        std::vector<std::pair<const char*, CDbfField*>> fields;
        for (const char* name : names) {
            if (CDbfField* field = checked.table.FindField(name); field != nullptr) {
                fields.emplace_back(name, field);
            }
        }
        const uint32_t count = checked.table.GetRecordCount();
        for (uint32_t n = 1; n <= count; ++n) {
            const uint8_t* record = MappedRecord(checked.table, n);
            for (const auto& [name, field] : fields) {
                CheckBlock(checked, store, n, name, field->GetUInt32(record), false);
            }
            Advance(n);
        }
    }

    // Whether offset names a sound block for field of record n; reports what is wrong.
    bool CheckBlock(const CheckedTable& checked, const StoreView& store, uint32_t n,
                    const char* field, uint32_t offset, bool zeroMeansNone) {
        if (offset == 0 && zeroMeansNone) {
            return false;
        }
        if (!store.IsWholeBlock(offset)) {
            Add(checked.name, n, field,
                Format("offset %u names no whole block of %s (%llu bytes)", offset,
                       checked.storeName.c_str(), static_cast<unsigned long long>(store.Size())));
            return false;
        }
        if (!store.EndsWithZero(offset)) {
            Add(checked.name, n, field,
                Format("the block at %u does not end with a zero byte", offset));
        }
        return true;
    }

    void CheckLink(CheckedTable& link, CDbfTable* english) {
        const LinkFields fields(link.table);
        const uint32_t count = link.table.GetRecordCount();
        m_pEnglishIndex = english != nullptr ? english->FindField(kEnglishIndex) : nullptr;
        m_nRunStart = m_nRunEnd = 0;
        if (fields.linkTo != nullptr && count > LargestValue(*fields.linkTo)) {
            Add(link.name, 0, kLinkLinkTo,
                Format("is %u bytes wide: it cannot name the table's records above %u",
                       fields.linkTo->GetLength(), LargestValue(*fields.linkTo)));
        }
        const std::vector<uint32_t> indexes = IndexesInOrder(link, fields);
        const StoreView store(link.table);
        BlockBits named(store.Size());
        for (uint32_t n = 1; n <= count; ++n) {
            const uint8_t* record = MappedRecord(link.table, n);
            CheckSource(link, english, fields, n, record);
            CheckTwins(link, fields, indexes, n, record);
            CheckText(link, store, named, fields.text, fields.flags, kFlagHasTranslation, n,
                      record);
            CheckText(link, store, named, fields.comment, fields.flags, kFlagHasComment, n, record);
            const uint32_t stamp = FieldValue(fields.timestamp, record);
            if (stamp != 0 && !IsValidTimestamp(stamp)) {
                Add(link.name, n, kLinkTimestamp,
                    Format("0x%08X is not a valid date and time", stamp));
            }
            Advance(n);
        }
        CheckReleasedChain(link, store, named, fields);
    }

    // "INDEX FROM" of every record, when each is at least the one before it; empty after
    // reporting the first record out of that order, which the Twins window's search needs.
    std::vector<uint32_t> IndexesInOrder(const CheckedTable& link, const LinkFields& fields) {
        if (fields.indexFrom == nullptr) {
            return {};
        }
        const uint32_t count = link.table.GetRecordCount();
        std::vector<uint32_t> indexes(size_t{count} + 1);
        for (uint32_t n = 1; n <= count; ++n) {
            indexes[n] = fields.indexFrom->GetUInt32(MappedRecord(link.table, n));
            if (n > 1 && indexes[n] < indexes[n - 1]) {
                Add(link.name, n, kLinkIndexFrom,
                    Format("%u is below the %u of the record before: the records are not in "
                           "ascending order of INDEX FROM",
                           indexes[n], indexes[n - 1]));
                return {};
            }
        }
        return indexes;
    }

    // "RECORD NUM" names an English record, whose "INDEX" is the record's "INDEX FROM".
    void CheckSource(const CheckedTable& link, CDbfTable* english, const LinkFields& fields,
                     uint32_t n, const uint8_t* record) {
        if (english == nullptr || fields.recordNum == nullptr) {
            return;
        }
        const uint32_t source = fields.recordNum->GetUInt32(record);
        const uint8_t* englishRecord = MappedRecord(*english, source);
        if (englishRecord == nullptr) {
            Add(link.name, n, kLinkRecordNum,
                Format("names English record %u; the English table has %u records", source,
                       english->GetRecordCount()));
            return;
        }
        const uint32_t index = FieldValue(m_pEnglishIndex, englishRecord);
        if (fields.indexFrom != nullptr && fields.indexFrom->GetUInt32(record) != index) {
            Add(link.name, n, kLinkIndexFrom,
                Format("is %u, but the INDEX of English record %u is %u",
                       fields.indexFrom->GetUInt32(record), source, index));
        }
    }

    // "LINK TO" and "LINK FROM" name Link records; "LINK FROM" one of the record's twins (the
    // records of its "INDEX FROM"), and "LINK CNT" counts them.
    void CheckTwins(const CheckedTable& link, const LinkFields& fields,
                    const std::vector<uint32_t>& indexes, uint32_t n, const uint8_t* record) {
        const uint32_t count = link.table.GetRecordCount();
        if (fields.linkTo != nullptr) {
            const uint32_t target = fields.linkTo->GetUInt32(record);
            if (target < 1 || target > count) {
                Add(link.name, n, kLinkLinkTo,
                    Format("names Link record %u; the table has %u records", target, count));
            }
        }
        if (fields.linkFrom != nullptr) {
            const uint32_t from = fields.linkFrom->GetUInt32(record);
            if (from < 1 || from > count) {
                Add(link.name, n, kLinkLinkFrom,
                    Format("names Link record %u; the table has %u records", from, count));
            } else if (!indexes.empty() && indexes[from] != indexes[n]) {
                Add(link.name, n, kLinkLinkFrom,
                    Format("names Link record %u, which is not a twin of this one (its INDEX "
                           "FROM is %u, not %u)",
                           from, indexes[from], indexes[n]));
            }
        }
        if (fields.linkCount != nullptr && !indexes.empty()) {
            const uint32_t twins = TwinCount(indexes, n);
            const uint32_t expected = std::min(twins, LargestValue(*fields.linkCount));
            const uint32_t stored = fields.linkCount->GetUInt32(record);
            if (stored != expected) {
                Add(link.name, n, kLinkLinkCount,
                    Format("is %u, but %u records share this INDEX FROM", stored, twins));
            }
        }
    }

    // The records whose "INDEX FROM" equals record n's: neighbours, since the table is in
    // ascending order. Records come in ascending order, and each run is measured when its
    // first record comes.
    uint32_t TwinCount(const std::vector<uint32_t>& indexes, uint32_t n) {
        if (n >= m_nRunEnd) {
            m_nRunStart = n;
            m_nRunEnd = n + 1;
            while (m_nRunEnd < indexes.size() && indexes[m_nRunEnd] == indexes[n]) {
                ++m_nRunEnd;
            }
        }
        return m_nRunEnd - m_nRunStart;
    }

    // A text field of the Link table names no text or a whole block, and its "has text" bit of
    // "FLAGS" says whether that block holds a text.
    void CheckText(const CheckedTable& link, const StoreView& store, BlockBits& named,
                   CDbfField* field, CDbfField* flags, uint8_t hasText, uint32_t n,
                   const uint8_t* record) {
        if (field == nullptr) {
            return;
        }
        const uint32_t offset = field->GetUInt32(record);
        const bool block = CheckBlock(link, store, n, field->GetName(), offset, true);
        if (block) {
            named.Set(offset);
        }
        if (flags == nullptr || (offset != 0 && !block)) {
            return;
        }
        const bool holdsText = block && store.BlockLength(offset) != 0;
        const bool flagged = (flags->GetUInt32(record) & hasText) != 0;
        if (holdsText != flagged) {
            const char* what = hasText == kFlagHasTranslation ? "translation" : "comment";
            Add(link.name, n, kLinkFlags,
                Format(flagged ? "says the record has a %s, but %s names none"
                               : "says the record has no %s, but %s names one",
                       what, field->GetName()));
        }
    }

    // The chain from header word 1 visits blocks inside the store, each once, none that a
    // record names; then no two blocks, named or released, overlap.
    void CheckReleasedChain(const CheckedTable& link, const StoreView& store,
                            const BlockBits& named, const LinkFields& fields) {
        BlockBits released(store.Size());
        uint32_t from = 0;
        for (uint32_t offset = store.ChainHead(); offset != 0;) {
            const std::string where =
                from == 0 ? std::string("header word 1") : Format("released block %u", from);
            if (offset % 8 != 0 || uint64_t{offset} + 8 > store.Size() ||
                !store.IsWholeBlock(offset)) {
                Add(link.storeName, 0, "",
                    Format("released-block chain: %s names %u, which is no whole block of the "
                           "store (%llu bytes)",
                           where.c_str(), offset, static_cast<unsigned long long>(store.Size())));
                break;
            }
            if (released.Has(offset)) {
                Add(link.storeName, 0, "",
                    Format("released-block chain: %s leads back to block %u, a loop", where.c_str(),
                           offset));
                break;
            }
            released.Set(offset);
            if (named.Has(offset)) {
                ReportReleasedButNamed(link, fields, offset);
            }
            from = offset;
            offset = LoadU32(store.Data() + offset + 4);
        }
        uint64_t previousEnd = 0;
        uint32_t previous = 0;
        released.ForEachOfBoth(named, [&](uint32_t offset) {
            if (offset < previousEnd) {
                Add(link.storeName, 0, "",
                    Format("the blocks at %u and %u overlap", previous, offset));
            }
            const uint64_t extent = 4 + uint64_t{store.BlockLength(offset)};
            const uint64_t end =
                offset + (released.Has(offset) ? std::max<uint64_t>(extent, 8) : extent);
            if (end > previousEnd) {
                previousEnd = end;
                previous = offset;
            }
        });
    }

    void ReportReleasedButNamed(const CheckedTable& link, const LinkFields& fields,
                                uint32_t offset) {
        for (uint32_t n = 1; n <= link.table.GetRecordCount(); ++n) {
            const uint8_t* record = MappedRecord(link.table, n);
            for (CDbfField* field : {fields.text, fields.comment}) {
                if (FieldValue(field, record) == offset) {
                    Add(link.name, n, field->GetName(),
                        Format("names block %u, which is on the released-block chain", offset));
                    return;
                }
            }
        }
    }

    // One Russian record per Link record, carrying its number, "INDEX FROM" and "BLOCK".
    void CheckRussian(CheckedTable& russian, const CDbfTable& link) {
        CheckCountsMatch(russian, link);
        CDbfField* recordNum = russian.table.FindField(kRussianRecordNum);
        CDbfField* index = russian.table.FindField(kRussianIndex);
        CDbfField* block = russian.table.FindField(kRussianBlock);
        const LinkFields fields(link);
        const uint32_t count = std::min(russian.table.GetRecordCount(), link.GetRecordCount());
        for (uint32_t n = 1; n <= count; ++n) {
            const uint8_t* record = MappedRecord(russian.table, n);
            const uint8_t* linkRecord = MappedRecord(link, n);
            if (recordNum != nullptr && recordNum->GetUInt32(record) != n) {
                Add(russian.name, n, kRussianRecordNum,
                    Format("is %u, not the record's own number", recordNum->GetUInt32(record)));
            }
            CheckSame(russian.name, n, index, record, kLinkIndexFrom, fields.indexFrom, linkRecord);
            CheckSame(russian.name, n, block, record, kLinkBlock, fields.block, linkRecord);
            Advance(n);
        }
    }

    void CheckSame(const std::string& file, uint32_t n, CDbfField* field, const uint8_t* record,
                   const char* linkName, CDbfField* linkField, const uint8_t* linkRecord) {
        if (field == nullptr || linkField == nullptr) {
            return;
        }
        const uint32_t value = field->GetUInt32(record);
        const uint32_t linkValue = linkField->GetUInt32(linkRecord);
        if (value != linkValue) {
            Add(file, n, field->GetName(),
                Format("is %u, but the %s of Link record %u is %u", value, linkName, n, linkValue));
        }
    }

    // One Mapper record per Link record, keyed by its own number, naming a Link record.
    void CheckMapper(CheckedTable& mapper, const CDbfTable& link) {
        CheckCountsMatch(mapper, link);
        CDbfField* key = mapper.table.GetFieldCount() > 0 ? mapper.table.GetField(0) : nullptr;
        CDbfField* linkFrom = mapper.table.FindField(kMapperLinkFrom);
        const uint32_t count = mapper.table.GetRecordCount();
        const uint32_t linkCount = link.GetRecordCount();
        for (uint32_t n = 1; n <= count; ++n) {
            const uint8_t* record = MappedRecord(mapper.table, n);
            if (key != nullptr && key->GetUInt32(record) != n) {
                Add(mapper.name, n, key->GetName(),
                    Format("the key is %u, not the record's own number", key->GetUInt32(record)));
            }
            const uint32_t from = FieldValue(linkFrom, record);
            if (linkFrom != nullptr && (from < 1 || from > linkCount)) {
                Add(mapper.name, n, kMapperLinkFrom,
                    Format("names Link record %u; the Link table has %u records", from, linkCount));
            }
            Advance(n);
        }
    }

    void CheckCountsMatch(const CheckedTable& checked, const CDbfTable& link) {
        if (checked.table.GetRecordCount() != link.GetRecordCount()) {
            Add(checked.name, 0, "",
                Format("holds %u records; the Link table holds %u", checked.table.GetRecordCount(),
                       link.GetRecordCount()));
        }
    }

    IntegrityReport& m_report;
    ProblemList m_problems;
    const std::function<void(double)>& m_progressReport;
    std::unique_ptr<Progress> m_pProgress;
    uint64_t m_nTotal = 0;
    CDbfField* m_pEnglishIndex = nullptr;
    uint32_t m_nRunStart = 0;
    uint32_t m_nRunEnd = 0;
};

// The tables of a set, opened by the checker.
struct CheckedSet {
    CheckedTable english, russian, link, mapper;

    void Open(Checker& checker, const SetFiles& files) {
        checker.Open(english, files.english);
        checker.Open(russian, files.russian);
        checker.Open(link, files.link);
        checker.Open(mapper, files.mapper);
    }
    void Check(Checker& checker) { checker.CheckSet(english, russian, link, mapper); }
};

}  // namespace

IntegrityReport CheckDatabase(const std::string& root, const IntegrityOptions& options) {
    IntegrityReport report;
    const std::string folder = DatabaseFolder(root);
    report.journal = HasInterruptedChange(folder);
    report.interruptedCompact = HasInterruptedCompact(folder);
    {
        Checker checker(report, options);
        CheckedTable dictionary;
        checker.Open(dictionary, FilesOf(root, kDictionary));
        CheckedSet sets[kTableSetCount];
        for (int set = 0; set < kTableSetCount; ++set) {
            sets[set].Open(checker, SetFilesOf(root, set));
        }
        checker.StartProgress();
        checker.CheckDictionary(dictionary);
        for (CheckedSet& set : sets) {
            set.Check(checker);
        }
        checker.FinishProgress();
    }
    return report;
}

IntegrityReport CheckTableSet(const SetFiles& files, const IntegrityOptions& options) {
    IntegrityReport report;
    {
        Checker checker(report, options);
        CheckedSet set;
        set.Open(checker, files);
        checker.StartProgress();
        set.Check(checker);
        checker.FinishProgress();
    }
    return report;
}

}  // namespace layout
