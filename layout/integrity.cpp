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

constexpr FindingKind kDamage = FindingKind::damage;
constexpr FindingKind kNotice = FindingKind::notice;

// A field of the layout (docs/database-layout.md): a binary 'C' field (flags 4) of a width from
// minWidth to maxWidth, other widths being a notice. A field that is missing, not binary or
// outside the record is damage when the window finds or stores the texts through it, and a
// notice when the program only shows it or does not read it at all.
struct FieldRule {
    const char* name;
    uint8_t minWidth;
    uint8_t maxWidth;
    FindingKind unreadable;
};

constexpr FieldRule kEnglishFields[] = {{kEnglishIndex, 4, 4, kNotice},
                                        {kEnglishGuid, kGuidLength, kGuidLength, kNotice},
                                        {kEnglishText, 4, 4, kDamage}};
constexpr FieldRule kLinkFields[] = {
    {kLinkRecordNum, 4, 4, kDamage}, {kLinkIndexFrom, 4, 4, kNotice},
    {kLinkLinkFrom, 4, 4, kNotice},  {kLinkLinkTo, 2, 4, kDamage},
    {kLinkLinkCount, 1, 4, kNotice}, {kLinkText, 4, 4, kDamage},
    {kLinkComment, 4, 4, kDamage},   {kLinkBlock, 1, 4, kNotice},
    {kLinkFlags, 1, 4, kNotice},     {kLinkTimestamp, 4, 4, kNotice}};
constexpr const char* kRussianRecordNum = "RECORD NUM";
constexpr const char* kRussianIndex = "INDEX";
constexpr const char* kRussianBlock = "BLOCK";
constexpr FieldRule kRussianFields[] = {{kRussianRecordNum, 4, 4, kNotice},
                                        {kRussianIndex, 4, 4, kNotice},
                                        {kRussianBlock, 1, 4, kNotice}};
constexpr FieldRule kMapperFields[] = {{kMapperLinkFrom, 4, 4, kNotice}};
constexpr FieldRule kDictionaryFields[] = {{kDictEnglish, 4, 4, kDamage},
                                           {kDictRussian, 4, 4, kDamage}};
// The Mapper's key is its first field, whatever its name.
constexpr FieldRule kMapperKey = {"", 4, 4, kNotice};

// What the check holds a table file to: its fields, and the kind of a field that reaches past
// the record length. Where the window reads the records, such a field means that they do not lie
// where the descriptors say (damage); the Russian and Mapper records are never read by it.
struct TableRules {
    std::span<const FieldRule> fields;
    FindingKind misfit;
    const FieldRule* key = nullptr;
};

constexpr TableRules kEnglishRules = {kEnglishFields, kDamage};
constexpr TableRules kLinkRules = {kLinkFields, kDamage};
constexpr TableRules kRussianRules = {kRussianFields, kNotice};
constexpr TableRules kMapperRules = {kMapperFields, kNotice, &kMapperKey};
constexpr TableRules kDictionaryRules = {kDictionaryFields, kDamage};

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

// The findings, at most a limit per file and kind; the others are counted.
class ProblemList {
public:
    ProblemList(IntegrityReport& report, uint32_t limit) : m_report(report), m_nLimit(limit) {}
    ~ProblemList() {
        for (const auto& [where, count] : m_counts) {
            if (m_nLimit != 0 && count > m_nLimit) {
                m_report.omitted.push_back({where.first, where.second, count - m_nLimit});
            }
        }
    }

    void Add(FindingKind kind, const std::string& file, uint32_t record, const char* field,
             std::string message) {
        if (++m_counts[{file, kind}] <= m_nLimit || m_nLimit == 0) {
            m_report.problems.push_back({file, record, field, std::move(message), kind});
        }
    }

private:
    IntegrityReport& m_report;
    uint32_t m_nLimit;
    std::map<std::pair<std::string, FindingKind>, uint64_t> m_counts;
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
    // A table that cannot be opened keeps the window from opening its set (or the dictionary).
    void ReportOpening(const CheckedTable& checked) {
        if (checked.failure) {
            Add(kDamage, FileName(checked.failure.file), 0, "", checked.failure.reason);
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
        if (CheckTableFile(mapper, kMapperRules) && linkOk) {
            CheckMapper(mapper, link.table);
        }
    }

    void Add(FindingKind kind, const std::string& file, uint32_t record, const char* field,
             std::string message) {
        m_problems.Add(kind, file, record, field, std::move(message));
    }

    void Advance(uint32_t n) {
        if (n % kProgressStep == 0) {
            m_progress.Advance(kProgressStep);
        }
    }

    // The header against the file's size and the descriptors against the layout; false when
    // the records cannot be read at all (a table that could not be opened, no record length).
    bool CheckTableFile(const CheckedTable& checked, const TableRules& rules) {
        if (!checked.IsOpen()) {
            return false;
        }
        const CDbfTable& table = checked.table;
        const std::string& file = checked.name;
        const uint64_t size = table.GetDataLength();
        if (size < dbf_format::kHeaderSize) {
            Add(kDamage, file, 0, "",
                Format("is %llu bytes long, shorter than its 32-byte header",
                       static_cast<unsigned long long>(size)));
            return false;
        }
        const uint8_t version = table.GetData()[dbf_format::kVersionAt];
        if (std::find(std::begin(dbf_format::kKnownVersions), std::end(dbf_format::kKnownVersions),
                      version) == std::end(dbf_format::kKnownVersions)) {
            Add(kNotice, file, 0, "",
                Format("version byte 0x%02X is not a dBase version (a mapped table's is not read)",
                       version));
        }
        const uint32_t headerLength = table.GetHeaderLength();
        const uint32_t recordLength = table.GetRecordLength();
        if (headerLength > size) {
            Add(kDamage, file, 0, "",
                Format("header length %u runs past the end of the file (%llu bytes)", headerLength,
                       static_cast<unsigned long long>(size)));
            return false;
        }
        CheckDescriptorEnd(checked, headerLength);
        if (recordLength == 0) {
            Add(kDamage, file, 0, "", "record length is 0: no record can be read");
            return false;
        }
        CheckRecordCount(checked, size);
        for (const FieldRule& rule : rules.fields) {
            CheckField(checked, table.FindField(rule.name), rule, rule.name, rules.misfit);
        }
        if (rules.key != nullptr) {
            CheckField(checked, table.GetFieldCount() > 0 ? table.GetField(0) : nullptr, *rules.key,
                       "the key (first field)", rules.misfit);
        }
        return true;
    }

    // The descriptors end where a whole one no longer fits the header, too.
    void CheckDescriptorEnd(const CheckedTable& checked, uint32_t headerLength) {
        const uint8_t* header = checked.table.GetData();
        for (uint32_t at = dbf_format::kHeaderSize; at < headerLength;
             at += dbf_format::kDescriptorSize) {
            if (header[at] == dbf_format::kDescriptorEnd) {
                return;
            }
        }
        Add(kNotice, checked.name, 0, "",
            "no 0x0D byte ends the field descriptors inside the header");
    }

    // The engine reads the smaller of the header's count and the whole records the file
    // holds, and ignores the bytes after them.
    void CheckRecordCount(const CheckedTable& checked, uint64_t size) {
        const CDbfTable& table = checked.table;
        const uint32_t claimed = LoadU32(table.GetData() + dbf_format::kRecordCountAt);
        const uint64_t whole = (size - table.GetHeaderLength()) / table.GetRecordLength();
        if (claimed > whole) {
            Add(kNotice, checked.name, 0, "",
                Format("the header counts %u records, the file holds %llu whole ones", claimed,
                       static_cast<unsigned long long>(whole)));
            return;
        }
        const uint64_t end = table.GetHeaderLength() + uint64_t{claimed} * table.GetRecordLength();
        // One byte may follow the records: the end-of-file mark.
        if (size > end + 1) {
            Add(kNotice, checked.name, 0, "",
                Format("%llu bytes follow the last of the %u records the header counts",
                       static_cast<unsigned long long>(size - end), claimed));
        }
    }

    void CheckField(const CheckedTable& checked, const CDbfField* field, const FieldRule& rule,
                    const char* name, FindingKind misfit) {
        if (field == nullptr) {
            Add(rule.unreadable, checked.name, 0, name, "is missing");
        } else if (!field->IsBinary()) {
            Add(rule.unreadable, checked.name, 0, name,
                Format("is of kind %c with flags %u, not a binary field (kind C, flags 4)",
                       field->GetType(), field->GetFlags()));
        } else if (!field->IsInRecord()) {
            Add(misfit, checked.name, 0, name, "reaches past the record length");
        } else if (field->GetLength() < rule.minWidth || field->GetLength() > rule.maxWidth) {
            Add(kNotice, checked.name, 0, name,
                rule.minWidth == rule.maxWidth
                    ? Format("is %u bytes wide instead of %u", field->GetLength(), rule.minWidth)
                    : Format("is %u bytes wide instead of %u to %u", field->GetLength(),
                             rule.minWidth, rule.maxWidth));
        }
    }

    // A store the engine can address: below 4 GiB.
    bool CheckStoreFits(const CheckedTable& checked) {
        const uint64_t size = FileSize(checked.files.dbv);
        if (size > kLargestStore) {
            Add(kDamage, checked.storeName, 0, "",
                Format("is %llu bytes long: a store must stay below 4 GiB",
                       static_cast<unsigned long long>(size)));
            return false;
        }
        return true;
    }

    // The offsets of a table whose store is read in place (English texts, the dictionary):
    // each names no text (0) or a whole block holding its text's end.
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
                if (const uint32_t offset = field.Read(record); offset == 0) {
                    Add(kNotice, checked.name, n, field.Name(), "is 0: no text");
                } else {
                    CheckBlock(checked, store, n, field.Name(), offset);
                }
            }
            Advance(n);
        }
    }

    // The "INDEX" of every English record, by record number, for the Link records to be
    // compared with: read in one pass rather than one record at a time in the Link's order.
    void ReadEnglishIndexes(const CDbfTable& english) {
        const IntegerField index(english, kEnglishIndex);
        m_englishIndexes.assign(size_t{english.GetRecordCount()} + 1, 0);
        for (uint32_t n = 1; index && n <= english.GetRecordCount(); ++n) {
            m_englishIndexes[n] = index.Read(MappedRecord(english, n));
        }
        m_bEnglishIndex = static_cast<bool>(index);
        m_bEnglish = true;
    }

    // Whether offset (not 0) names a whole block for field of record n; reports the damage.
    bool CheckBlock(const CheckedTable& checked, const StoreView& store, uint32_t n,
                    const char* field, uint32_t offset) {
        if (!store.IsWholeBlock(offset)) {
            Add(kDamage, checked.name, n, field,
                Format("offset %u names no whole block of %s (%llu bytes)", offset,
                       checked.storeName.c_str(), static_cast<unsigned long long>(store.Size())));
            return false;
        }
        if (!store.HasTextEnd(offset)) {
            Add(kDamage, checked.name, n, field,
                Format("the block at %u does not end with a zero byte, nor holds one: a text "
                       "without its end, read as no text",
                       offset));
        }
        return true;
    }

    void CheckLink(const CheckedTable& link) {
        const LinkFields fields(link.table);
        const StoreView store(link.table);
        CheckLinkWidths(link, fields, store);
        const uint32_t count = link.table.GetRecordCount();
        const std::vector<uint32_t> indexes = IndexesInOrder(link, fields);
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
                Add(kNotice, link.name, n, kLinkTimestamp,
                    Format("0x%08X is not a valid date and time", stamp));
            }
            Advance(n);
        }
        CheckReleasedChain(link, store, named, fields);
    }

    // The fields the program writes must hold what it writes into them: "LINK TO" every record
    // number, "TEXT" and "COMMENT" the offset of the next block appended to the store.
    void CheckLinkWidths(const CheckedTable& link, const LinkFields& fields,
                         const StoreView& store) {
        const uint32_t count = link.table.GetRecordCount();
        if (fields.linkTo && count > LargestValue(fields.linkTo)) {
            Add(kDamage, link.name, 0, kLinkLinkTo,
                Format("is %u bytes wide: it cannot name the table's records above %u",
                       fields.linkTo.Field()->GetLength(), LargestValue(fields.linkTo)));
        }
        const uint64_t next = dbf_format::NextBlockOffset(store.Size());
        for (const IntegerField* field : {&fields.text, &fields.comment}) {
            if (*field && next > LargestValue(*field)) {
                Add(kDamage, link.name, 0, field->Name(),
                    Format("is %u bytes wide: it cannot name the next text saved, at %llu",
                           field->Field()->GetLength(), static_cast<unsigned long long>(next)));
            }
        }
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
                Add(kNotice, link.name, n, kLinkIndexFrom,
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
            Add(kDamage, link.name, n, kLinkRecordNum,
                Format("names English record %u; the English table has %zu records", source,
                       m_englishIndexes.size() - 1));
            return;
        }
        const uint32_t indexFrom = fields.indexFrom.Read(record);
        if (m_bEnglishIndex && fields.indexFrom && indexFrom != m_englishIndexes[source]) {
            Add(kNotice, link.name, n, kLinkIndexFrom,
                Format("is %u, but the INDEX of English record %u is %u", indexFrom, source,
                       m_englishIndexes[source]));
        }
    }

    // "LINK TO" names a Link record, whose texts the record shows. "LINK FROM" and "LINK CNT"
    // are only shown: "LINK FROM" names one of the record's twins (the records of its "INDEX
    // FROM"), and "LINK CNT" counts them, in the files as they are made.
    void CheckTwins(const CheckedTable& link, const LinkFields& fields,
                    const std::vector<uint32_t>& indexes, uint32_t n, const uint8_t* record) {
        const uint32_t count = link.table.GetRecordCount();
        if (fields.linkTo) {
            const uint32_t target = fields.linkTo.Read(record);
            if (target < 1 || target > count) {
                Add(kDamage, link.name, n, kLinkLinkTo,
                    Format("names Link record %u; the table has %u records", target, count));
            }
        }
        if (fields.linkFrom) {
            const uint32_t from = fields.linkFrom.Read(record);
            if (from < 1 || from > count) {
                Add(kNotice, link.name, n, kLinkLinkFrom,
                    Format("names Link record %u; the table has %u records", from, count));
            } else if (!indexes.empty() && indexes[from] != indexes[n]) {
                Add(kNotice, link.name, n, kLinkLinkFrom,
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
                Add(kNotice, link.name, n, kLinkLinkCount,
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

    // A text field of the Link table names no text (0) or a whole block, and its "has text"
    // bit of "FLAGS" says whether that text is not empty, as saving sets it.
    void CheckText(const CheckedTable& link, const StoreView& store, BlockBits& named,
                   const IntegerField& field, const IntegerField& flags, uint8_t hasText,
                   uint32_t n, const uint8_t* record) {
        if (!field) {
            return;
        }
        const uint32_t offset = field.Read(record);
        const bool block = offset != 0 && CheckBlock(link, store, n, field.Name(), offset);
        if (block) {
            named.Set(offset);
        }
        if (!flags || (offset != 0 && !block)) {
            return;
        }
        const bool holdsText = !store.IsEmptyText(offset);
        const bool flagged = (flags.Read(record) & hasText) != 0;
        if (holdsText != flagged) {
            const char* what = hasText == kFlagHasTranslation ? "translation" : "comment";
            Add(kNotice, link.name, n, kLinkFlags,
                Format(flagged ? (offset == 0 ? "says the record has a %s, but %s names none"
                                              : "says the record has a %s, but %s names an "
                                                "empty one")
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
            if (!store.IsWholeBlock(offset) ||
                dbf_format::ReleasedBlockEnd(offset, store.BlockLength(offset)) > store.Size()) {
                Add(kDamage, link.storeName, 0, "",
                    Format("released-block chain: %s names %u, which is no whole block of the "
                           "store (%llu bytes)",
                           where.c_str(), offset, static_cast<unsigned long long>(store.Size())));
                break;
            }
            if (released.Has(offset)) {
                Add(kDamage, link.storeName, 0, "",
                    Format("released-block chain: %s leads back to block %u, a loop", where.c_str(),
                           offset));
                break;
            }
            released.Set(offset);
            if (named.Has(offset)) {
                ReportReleasedButNamed(link, fields, offset);
            }
            from = offset;
            offset = store.ChainLink(offset);
        }
        uint64_t previousEnd = 0;
        uint32_t previous = 0;
        released.ForEachOfBoth(named, [&](uint32_t offset) {
            if (offset < previousEnd) {
                Add(kDamage, link.storeName, 0, "",
                    Format("the blocks at %u and %u overlap", previous, offset));
            }
            const uint32_t length = store.BlockLength(offset);
            const uint64_t end = released.Has(offset) ? dbf_format::ReleasedBlockEnd(offset, length)
                                                      : dbf_format::BlockEnd(offset, length);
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
                    Add(kDamage, link.name, n, field->Name(),
                        Format("names block %u, which is on the released-block chain", offset));
                    return;
                }
            }
        }
    }

    // The program never reads the Russian table: one record per Link record, carrying its
    // number, "INDEX FROM" and "BLOCK", only in the files as they are made.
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
                Add(kNotice, russian.name, n, kRussianRecordNum,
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
            Add(kNotice, file, n, field.Name(),
                Format("is %u, but the %s of Link record %u is %u", value, linkField.Name(), n,
                       linkValue));
        }
    }

    // The Mapper only notes the Twins window's exchanges: one record per Link record, keyed by
    // its own number, whose "LINK FROM" is 0 (no exchange yet) or a Link record.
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
                Add(kNotice, mapper.name, n, key.Name(),
                    Format("the key is %u, not the record's own number", key.Read(record)));
            }
            const uint32_t from = linkFrom.Read(record);
            if (from > linkCount) {
                Add(kNotice, mapper.name, n, kMapperLinkFrom,
                    Format("names Link record %u; the Link table has %u records", from, linkCount));
            }
            Advance(n);
        }
    }

    void CheckCountsMatch(const CheckedTable& checked, const CDbfTable& link) {
        if (checked.table.GetRecordCount() != link.GetRecordCount()) {
            Add(kNotice, checked.name, 0, "",
                Format("holds %u records; the Link table holds %u", checked.table.GetRecordCount(),
                       link.GetRecordCount()));
        }
    }

    IntegrityReport& m_report;
    ProblemList m_problems;
    SharedProgress& m_progress;
    std::vector<uint32_t> m_englishIndexes;  // by record number; [0] unused
    bool m_bEnglish = false;                 // the English records are counted
    bool m_bEnglishIndex = false;            // and their "INDEX" read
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

uint64_t IntegrityReport::Count(FindingKind kind) const {
    uint64_t count = 0;
    for (const Problem& problem : problems) {
        count += problem.kind == kind;
    }
    for (const OmittedProblems& more : omitted) {
        count += more.kind == kind ? more.count : 0;
    }
    return count;
}

IntegrityReport IntegrityReport::DamageOf(const std::vector<std::string>& files) const {
    const auto named = [&](const std::string& file, FindingKind kind) {
        return kind == kDamage && std::find(files.begin(), files.end(), file) != files.end();
    };
    IntegrityReport damage;
    for (const Problem& problem : problems) {
        if (named(problem.file, problem.kind)) {
            damage.problems.push_back(problem);
        }
    }
    for (const OmittedProblems& more : omitted) {
        if (named(more.file, more.kind)) {
            damage.omitted.push_back(more);
        }
    }
    return damage;
}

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
