#include "layout/integrity.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <thread>

#include "dbf/bytes.h"
#include "dbf/dbf_format.h"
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

constexpr uint64_t kLargestStore = 0xFFFFFFFFull;
// Progress is reported after every so many records.
constexpr uint32_t kProgressStep = 1 << 14;
// How many Link records ahead the English record a record names is fetched.
constexpr uint32_t kLookAhead = 16;

std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

bool IsBinary(const CDbfField& field) {
    return field.GetType() == 'C' && field.GetFlags() == 4;
}

// The largest value an integer field of its width holds.
uint32_t LargestValue(const IntegerField& field) {
    const uint8_t width = field.Field()->GetLength();
    return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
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

// The progress of checks that may run on several threads: each adds the records it checked,
// and only the thread that made the object reports, so that the caller's callback runs on the
// caller's thread.
class SharedProgress {
public:
    SharedProgress(const std::function<void(double)>& report, uint64_t total)
        : m_report(report), m_nTotal(total), m_owner(std::this_thread::get_id()) {}

    void Advance(uint32_t records) {
        const uint64_t done = m_nDone.fetch_add(records) + records;
        if (m_report && m_nTotal != 0 && std::this_thread::get_id() == m_owner) {
            m_report(std::min(1.0, static_cast<double>(done) / static_cast<double>(m_nTotal)));
        }
    }
    void Finish() const {
        if (m_report) {
            m_report(1.0);
        }
    }

private:
    const std::function<void(double)>& m_report;
    uint64_t m_nTotal;
    std::thread::id m_owner;
    std::atomic<uint64_t> m_nDone{0};
};

// A table of the check, opened read-only, and the name its problems give it.
struct CheckedTable {
    const TableFiles& files;
    std::string name;       // the table file's name
    std::string storeName;  // the text store's name
    const CDbfTable& table;
    const ReadFailure& failure;

    explicit CheckedTable(const OpenTable& opened)
        : files(opened.files),
          name(opened.Name()),
          storeName(opened.StoreName()),
          table(opened.table),
          failure(opened.failure) {}
    bool IsOpen() const { return !failure; }
};

// What one check reads: the dictionary alone, or the four tables of a set.
struct CheckedUnit {
    std::vector<std::unique_ptr<CheckedTable>> tables;
    bool dictionary = false;

    static CheckedUnit Dictionary(const OpenTable& table) {
        CheckedUnit unit;
        unit.tables.push_back(std::make_unique<CheckedTable>(table));
        unit.dictionary = true;
        return unit;
    }
    static CheckedUnit Set(const SetTables& set) {
        CheckedUnit unit;
        for (const OpenTable* table : {&set.english, &set.russian, &set.link, &set.mapper}) {
            unit.tables.push_back(std::make_unique<CheckedTable>(*table));
        }
        return unit;
    }
};

// How one unit comes to be checked: run calls check with the unit's tables, once, or again
// when the set changed while it was checked (Database::ReadSet), and returns the failure of the
// read. records: the unit's records, for the progress.
struct UnitCheck {
    uint64_t records = 0;
    std::function<ReadFailure(const std::function<void(CheckedUnit&)>& check)> run;
};

uint64_t RecordsOf(const SetTables& set) {
    uint64_t count = 0;
    for (const OpenTable* table : {&set.english, &set.russian, &set.link, &set.mapper}) {
        count += table->IsOpen() ? table->table.GetRecordCount() : 0;
    }
    return count;
}

// The check of a set of the database, read whole beside a writer.
UnitCheck SetOfDatabase(const Database& database, int set) {
    return {RecordsOf(*database.OpenSet(set)), [&database, set](const auto& check) {
                return database.ReadSet(set, [&check](SetTables& tables) {
                    CheckedUnit unit = CheckedUnit::Set(tables);
                    check(unit);
                });
            }};
}

// The check of a set of files that are no database's yet (compact's new files).
UnitCheck SetOfFiles(const SetFiles& files) {
    auto tables = std::make_shared<SetTables>();
    for (const auto& [table, source] :
         {std::pair{&tables->english, &files.english}, std::pair{&tables->russian, &files.russian},
          std::pair{&tables->link, &files.link}, std::pair{&tables->mapper, &files.mapper}}) {
        table->files = *source;
        table->failure = OpenReadOnly(table->table, *source);
    }
    return {RecordsOf(*tables), [tables](const auto& check) {
                CheckedUnit unit = CheckedUnit::Set(*tables);
                check(unit);
                return ReadFailure{};
            }};
}

// The check of one unit: its problems go into a report of its own.
class Checker {
public:
    Checker(IntegrityReport& report, uint32_t maxProblemsPerFile, SharedProgress& progress)
        : m_report(report), m_problems(report, maxProblemsPerFile), m_progress(progress) {}

    void Check(CheckedUnit& unit) {
        for (const auto& table : unit.tables) {
            ReportOpening(*table);
        }
        if (unit.dictionary) {
            CheckDictionary(*unit.tables[0]);
        } else {
            CheckSet(*unit.tables[0], *unit.tables[1], *unit.tables[2], *unit.tables[3]);
        }
    }

private:
    void ReportOpening(const CheckedTable& checked) {
        if (checked.failure) {
            Add(FileName(checked.failure.file), 0, "", checked.failure.reason);
        }
    }

    void CheckDictionary(CheckedTable& dictionary) {
        if (CheckTableFile(dictionary, kDictionaryRules) && CheckStoreFits(dictionary)) {
            CheckTextOffsets(dictionary, {kDictEnglish, kDictRussian});
        }
    }

    void CheckSet(CheckedTable& english, CheckedTable& russian, CheckedTable& link,
                  CheckedTable& mapper) {
        const bool englishOk = CheckTableFile(english, kEnglishRules) && CheckStoreFits(english);
        if (englishOk) {
            CheckTextOffsets(english, {kEnglishText});
            ReadEnglishIndexes(english.table);
        }
        const bool linkOk = CheckTableFile(link, kLinkRules) && CheckStoreFits(link);
        if (linkOk) {
            CheckLink(link);
        }
        if (CheckTableFile(russian, kRussianRules) && linkOk) {
            CheckRussian(russian, link.table);
        }
        if (CheckTableFile(mapper, kMapperRules, &kMapperKeyRule) && linkOk) {
            CheckMapper(mapper, link.table);
        }
    }

    void Add(const std::string& file, uint32_t record, const char* field, std::string message) {
        m_problems.Add(file, record, field, std::move(message));
    }

    void Advance(uint32_t n) {
        if (n % kProgressStep == 0) {
            m_progress.Advance(kProgressStep);
        }
    }

    // The header against the file's size and the descriptors against the layout; false when
    // the records cannot be read at all (a table that could not be opened, no record length).
    bool CheckTableFile(const CheckedTable& checked, std::span<const FieldRule> rules,
                        const FieldRule* keyRule = nullptr) {
        if (!checked.IsOpen()) {
            return false;
        }
        const CDbfTable& table = checked.table;
        const std::string& file = checked.name;
        const uint64_t size = table.GetDataLength();
        if (size < dbf_format::kHeaderSize) {
            Add(file, 0, "",
                Format("is %llu bytes long, shorter than its 32-byte header",
                       static_cast<unsigned long long>(size)));
            return false;
        }
        const uint8_t* header = table.GetData();
        if (std::find(std::begin(dbf_format::kKnownVersions), std::end(dbf_format::kKnownVersions),
                      header[dbf_format::kVersionAt]) == std::end(dbf_format::kKnownVersions)) {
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
        for (uint32_t at = dbf_format::kHeaderSize; at < headerLength;
             at += dbf_format::kDescriptorSize) {
            if (header[at] == dbf_format::kDescriptorEnd) {
                return;
            }
        }
        Add(checked.name, 0, "", "no 0x0D byte ends the field descriptors inside the header");
    }

    void CheckRecordCount(const CheckedTable& checked, uint64_t size) {
        const CDbfTable& table = checked.table;
        const uint32_t claimed = LoadU32(table.GetData() + dbf_format::kRecordCountAt);
        const uint64_t whole = (size - table.GetHeaderLength()) / table.GetRecordLength();
        if (claimed > whole) {
            Add(checked.name, 0, "",
                Format("the header counts %u records, the file holds %llu whole ones", claimed,
                       static_cast<unsigned long long>(whole)));
            return;
        }
        const uint64_t end = table.GetHeaderLength() + uint64_t{claimed} * table.GetRecordLength();
        // One byte may follow the records: the end-of-file mark.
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
    void CheckTextOffsets(const CheckedTable& checked, std::initializer_list<const char*> names) {
        const StoreView store(checked.table);
        std::vector<IntegerField> fields;
        for (const char* name : names) {
            if (IntegerField field(checked.table, name); field) {
                fields.push_back(field);
            }
        }
        const uint32_t count = checked.table.GetRecordCount();
        for (uint32_t n = 1; n <= count; ++n) {
            const uint8_t* record = MappedRecord(checked.table, n);
            const uint8_t* ahead = MappedRecord(checked.table, n + kLookAhead);
            for (const IntegerField& field : fields) {
                store.Prefetch(field.Read(ahead));
                CheckBlock(checked, store, n, field.Name(), field.Read(record), false);
            }
            Advance(n);
        }
    }

    // The "INDEX" of every English record, by record number, for the Link records to be
    // compared with: read in one pass rather than one record at a time in the Link's order.
    void ReadEnglishIndexes(const CDbfTable& english) {
        const IntegerField index(english, kEnglishIndex);
        if (!index) {
            return;
        }
        m_englishIndexes.assign(size_t{english.GetRecordCount()} + 1, 0);
        for (uint32_t n = 1; n <= english.GetRecordCount(); ++n) {
            m_englishIndexes[n] = index.Read(MappedRecord(english, n));
        }
        m_bEnglish = true;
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

    void CheckLink(const CheckedTable& link) {
        const LinkFields fields(link.table);
        const uint32_t count = link.table.GetRecordCount();
        if (fields.linkTo && count > LargestValue(fields.linkTo)) {
            Add(link.name, 0, kLinkLinkTo,
                Format("is %u bytes wide: it cannot name the table's records above %u",
                       fields.linkTo.Field()->GetLength(), LargestValue(fields.linkTo)));
        }
        const std::vector<uint32_t> indexes = IndexesInOrder(link, fields);
        const StoreView store(link.table);
        BlockBits named(store.Size());
        for (uint32_t n = 1; n <= count; ++n) {
            const uint8_t* record = MappedRecord(link.table, n);
            const uint8_t* ahead = MappedRecord(link.table, n + kLookAhead);
            PrefetchSource(fields, ahead);
            store.Prefetch(fields.text.Read(ahead));
            store.Prefetch(fields.comment.Read(ahead));
            CheckSource(link, fields, n, record);
            CheckTwins(link, fields, indexes, n, record);
            CheckText(link, store, named, fields.text, fields.flags, kFlagHasTranslation, n,
                      record);
            CheckText(link, store, named, fields.comment, fields.flags, kFlagHasComment, n, record);
            const uint32_t stamp = fields.timestamp.Read(record);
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
        if (!fields.indexFrom) {
            return {};
        }
        const uint32_t count = link.table.GetRecordCount();
        std::vector<uint32_t> indexes(size_t{count} + 1);
        for (uint32_t n = 1; n <= count; ++n) {
            indexes[n] = fields.indexFrom.Read(MappedRecord(link.table, n));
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

    // The records name English records in no order; asking for the "INDEX" a record a little
    // ahead will need lets the memory serve several of them at once.
    void PrefetchSource(const LinkFields& fields, const uint8_t* ahead) const {
        const uint32_t source = fields.recordNum.Read(ahead);
        if (m_bEnglish && source < m_englishIndexes.size()) {
            __builtin_prefetch(&m_englishIndexes[source]);
        }
    }

    // "RECORD NUM" names an English record, whose "INDEX" is the record's "INDEX FROM".
    void CheckSource(const CheckedTable& link, const LinkFields& fields, uint32_t n,
                     const uint8_t* record) {
        if (!m_bEnglish || !fields.recordNum) {
            return;
        }
        const uint32_t source = fields.recordNum.Read(record);
        if (source < 1 || source >= m_englishIndexes.size()) {
            Add(link.name, n, kLinkRecordNum,
                Format("names English record %u; the English table has %zu records", source,
                       m_englishIndexes.size() - 1));
            return;
        }
        const uint32_t indexFrom = fields.indexFrom.Read(record);
        if (fields.indexFrom && indexFrom != m_englishIndexes[source]) {
            Add(link.name, n, kLinkIndexFrom,
                Format("is %u, but the INDEX of English record %u is %u", indexFrom, source,
                       m_englishIndexes[source]));
        }
    }

    // "LINK TO" and "LINK FROM" name Link records; "LINK FROM" one of the record's twins (the
    // records of its "INDEX FROM"), and "LINK CNT" counts them.
    void CheckTwins(const CheckedTable& link, const LinkFields& fields,
                    const std::vector<uint32_t>& indexes, uint32_t n, const uint8_t* record) {
        const uint32_t count = link.table.GetRecordCount();
        if (fields.linkTo) {
            const uint32_t target = fields.linkTo.Read(record);
            if (target < 1 || target > count) {
                Add(link.name, n, kLinkLinkTo,
                    Format("names Link record %u; the table has %u records", target, count));
            }
        }
        if (fields.linkFrom) {
            const uint32_t from = fields.linkFrom.Read(record);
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
        if (fields.linkCount && !indexes.empty()) {
            const uint32_t twins = TwinCount(indexes, n);
            const uint32_t expected = std::min(twins, LargestValue(fields.linkCount));
            const uint32_t stored = fields.linkCount.Read(record);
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
                   const IntegerField& field, const IntegerField& flags, uint8_t hasText,
                   uint32_t n, const uint8_t* record) {
        if (!field) {
            return;
        }
        const uint32_t offset = field.Read(record);
        const bool block = CheckBlock(link, store, n, field.Name(), offset, true);
        if (block) {
            named.Set(offset);
        }
        if (!flags || (offset != 0 && !block)) {
            return;
        }
        const bool holdsText = block && store.BlockLength(offset) != 0;
        const bool flagged = (flags.Read(record) & hasText) != 0;
        if (holdsText != flagged) {
            const char* what = hasText == kFlagHasTranslation ? "translation" : "comment";
            Add(link.name, n, kLinkFlags,
                Format(flagged ? "says the record has a %s, but %s names none"
                               : "says the record has no %s, but %s names one",
                       what, field.Name()));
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
            if (offset % dbf_format::kBlockAlignment != 0 || uint64_t{offset} + 8 > store.Size() ||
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
            for (const IntegerField* field : {&fields.text, &fields.comment}) {
                if (*field && field->Read(record) == offset) {
                    Add(link.name, n, field->Name(),
                        Format("names block %u, which is on the released-block chain", offset));
                    return;
                }
            }
        }
    }

    // One Russian record per Link record, carrying its number, "INDEX FROM" and "BLOCK".
    void CheckRussian(const CheckedTable& russian, const CDbfTable& link) {
        CheckCountsMatch(russian, link);
        const IntegerField recordNum(russian.table, kRussianRecordNum);
        const IntegerField index(russian.table, kRussianIndex);
        const IntegerField block(russian.table, kRussianBlock);
        const LinkFields fields(link);
        const uint32_t count = std::min(russian.table.GetRecordCount(), link.GetRecordCount());
        for (uint32_t n = 1; n <= count; ++n) {
            const uint8_t* record = MappedRecord(russian.table, n);
            const uint8_t* linkRecord = MappedRecord(link, n);
            if (recordNum && recordNum.Read(record) != n) {
                Add(russian.name, n, kRussianRecordNum,
                    Format("is %u, not the record's own number", recordNum.Read(record)));
            }
            CheckSame(russian.name, n, index, record, fields.indexFrom, linkRecord);
            CheckSame(russian.name, n, block, record, fields.block, linkRecord);
            Advance(n);
        }
    }

    void CheckSame(const std::string& file, uint32_t n, const IntegerField& field,
                   const uint8_t* record, const IntegerField& linkField,
                   const uint8_t* linkRecord) {
        if (!field || !linkField) {
            return;
        }
        const uint32_t value = field.Read(record);
        const uint32_t linkValue = linkField.Read(linkRecord);
        if (value != linkValue) {
            Add(file, n, field.Name(),
                Format("is %u, but the %s of Link record %u is %u", value, linkField.Name(), n,
                       linkValue));
        }
    }

    // One Mapper record per Link record, keyed by its own number, naming a Link record.
    void CheckMapper(const CheckedTable& mapper, const CDbfTable& link) {
        CheckCountsMatch(mapper, link);
        const IntegerField key(mapper.table.GetFieldCount() > 0 ? mapper.table.GetField(0)
                                                                : nullptr);
        const IntegerField linkFrom(mapper.table, kMapperLinkFrom);
        const uint32_t count = mapper.table.GetRecordCount();
        const uint32_t linkCount = link.GetRecordCount();
        for (uint32_t n = 1; n <= count; ++n) {
            const uint8_t* record = MappedRecord(mapper.table, n);
            if (key && key.Read(record) != n) {
                Add(mapper.name, n, key.Name(),
                    Format("the key is %u, not the record's own number", key.Read(record)));
            }
            const uint32_t from = linkFrom.Read(record);
            if (linkFrom && (from < 1 || from > linkCount)) {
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
    SharedProgress& m_progress;
    std::vector<uint32_t> m_englishIndexes;  // by record number; [0] unused
    bool m_bEnglish = false;
    uint32_t m_nRunStart = 0;
    uint32_t m_nRunEnd = 0;
};

void Merge(IntegrityReport& into, IntegrityReport& from) {
    into.problems.insert(into.problems.end(), std::make_move_iterator(from.problems.begin()),
                         std::make_move_iterator(from.problems.end()));
    into.omitted.insert(into.omitted.end(), from.omitted.begin(), from.omitted.end());
}

// Checks the units, as many at once as the machine has cores (the calling thread among them),
// each into a report of its own; their problems follow in the units' order.
IntegrityReport CheckUnits(const std::vector<UnitCheck>& units, const IntegrityOptions& options) {
    uint64_t total = 0;
    for (const UnitCheck& unit : units) {
        total += unit.records;
    }
    SharedProgress progress(options.progress, total);
    std::vector<IntegrityReport> reports(units.size());
    std::vector<ReadFailure> failures(units.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < units.size(); i = next++) {
            failures[i] = units[i].run([&](CheckedUnit& unit) {
                reports[i] = {};
                Checker(reports[i], options.maxProblemsPerFile, progress).Check(unit);
            });
        }
    };
    const size_t helpers =
        std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), units.size()) - 1;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    progress.Finish();
    IntegrityReport report;
    for (size_t i = 0; i < units.size(); ++i) {
        Merge(report, reports[i]);
        if (failures[i] && !report.unread) {
            report.unread = failures[i];
        }
    }
    return report;
}

}  // namespace

IntegrityReport CheckDatabase(const Database& database, const IntegrityOptions& options) {
    const std::unique_ptr<OpenTable> dictionary = database.OpenDictionary();
    std::vector<UnitCheck> units;
    units.push_back({dictionary->IsOpen() ? dictionary->table.GetRecordCount() : 0,
                     [&dictionary](const auto& check) {
                         CheckedUnit unit = CheckedUnit::Dictionary(*dictionary);
                         check(unit);
                         return ReadFailure{};
                     }});
    for (int set = 0; set < kTableSetCount; ++set) {
        units.push_back(SetOfDatabase(database, set));
    }
    IntegrityReport report = CheckUnits(units, options);
    // A writer may have ended in the middle of a change while the sets were read.
    const InterruptedWork interrupted = database.FindInterruptedWork();
    report.journal = database.Interrupted().change || interrupted.change;
    report.interruptedCompact = database.Interrupted().compact || interrupted.compact;
    return report;
}

IntegrityReport CheckTableSet(const SetFiles& files, const IntegrityOptions& options) {
    return CheckTableSets({files}, options);
}

IntegrityReport CheckTableSets(const std::vector<SetFiles>& sets, const IntegrityOptions& options) {
    std::vector<UnitCheck> units;
    for (const SetFiles& files : sets) {
        units.push_back(SetOfFiles(files));
    }
    return CheckUnits(units, options);
}

}  // namespace layout
