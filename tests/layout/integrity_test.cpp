// The integrity check over a sound demo database and over one finding at a time: each must be
// named with its file, record, field and kind. Damage of a set's Link files leaves that set alone
// when compact runs, and only that set; notices never stop compact, and read the same after it.
#include "layout/integrity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "dbf/dbf_format.h"
#include "layout/change.h"
#include "layout/compact.h"
#include "layout/db_layout.h"
#include "tests/support/demo_folder.h"
#include "tests/support/open_database.h"
#include "tests/support/table_file.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

using namespace layout;
using namespace table_file;
using dbf_format::kBlockLengthSize;
using dbf_format::kFieldFlagsAt;
using dbf_format::kFieldLengthAt;

constexpr const char* kLinkDbf = "DB/M_Link_10.dbf";
constexpr const char* kLinkDbv = "DB/M_Link_10.dbv";
constexpr const char* kEnglishDbf = "DB/M_English_10.dbf";
constexpr const char* kMapperDbf = "DB/M_Mapper_10.dbf";
constexpr const char* kRussianDbf = "DB/M_Russian_10.dbf";

std::vector<uint8_t> Bytes(const std::string& path) {
    return ReadWholeFile(path);
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteWholeFile(path, bytes)) << path;
}

// A 32-bit word of a store or table file.
uint32_t WordAt(const std::string& path, uint32_t offset) {
    return LoadLE(Bytes(path), offset, 4);
}

// The first Link record of set M for which want(n) holds.
uint32_t LinkRecordWhere(const DemoFolder& db, const std::function<bool(uint32_t)>& want) {
    const uint32_t count = RecordCount(db.Path(kLinkDbf));
    for (uint32_t n = 1; n <= count; ++n) {
        if (want(n)) {
            return n;
        }
    }
    throw std::runtime_error("the demo database has no such Link record");
}

uint32_t LinkField(const DemoFolder& db, uint32_t n, const char* field) {
    return FieldUInt(db.Path(kLinkDbf), n, field);
}

// A Link record holding a translation that is not empty.
uint32_t TranslatedRecord(const DemoFolder& db) {
    return LinkRecordWhere(
        db, [&](uint32_t n) { return (LinkField(db, n, kLinkFlags) & kFlagHasTranslation) != 0; });
}

// What a case expects the check to report (a message holding the words given).
struct Expected {
    std::string file;
    uint32_t record;
    std::string field;
    std::string words;
};

// A change to a sound database, and the finding it must bring.
struct FindingCase {
    const char* name;
    std::function<Expected(const DemoFolder&)> change;
};

std::string Describe(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems) {
        text += std::string(p.kind == FindingKind::damage ? "damage" : "notice") + " / " + p.file +
                " / " + std::to_string(p.record) + " / " + p.field + " / " + p.message + "\n";
    }
    return text;
}

// What makes the window or a tool read outside a file, show a wrong text or lose one.
const FindingCase kDamageCases[] = {
    {"HeaderLengthPastTheEnd",
     [](const DemoFolder& db) {
         SetHeaderLength(db.Path(kMapperDbf), 60000);
         return Expected{"M_Mapper_10.dbf", 0, "", "runs past the end of the file"};
     }},
    {"RecordLengthZero",
     [](const DemoFolder& db) {
         SetRecordLength(db.Path(kRussianDbf), 0);
         return Expected{"M_Russian_10.dbf", 0, "", "record length is 0"};
     }},
    {"FieldMissing",
     [](const DemoFolder& db) {
         // "COMMENT" is the Link table's seventh field; its name loses a letter.
         SetDescriptorByte(db.Path(kLinkDbf), 6, 6, 'X');
         return Expected{"M_Link_10.dbf", 0, "COMMENT", "is missing"};
     }},
    {"FieldNotBinary",
     [](const DemoFolder& db) {
         SetDescriptorByte(db.Path(kLinkDbf), 5, kFieldFlagsAt, 0);
         return Expected{"M_Link_10.dbf", 0, "TEXT", "not a binary field"};
     }},
    {"FieldPastTheRecordLength",
     [](const DemoFolder& db) {
         // TIMESTAMP, the last field, reaches one byte further.
         SetRecordLength(db.Path(kLinkDbf), 29);
         return Expected{"M_Link_10.dbf", 0, "TIMESTAMP", "past the record length"};
     }},
    {"TextOffsetNotOnAMultipleOfEight",
     [](const DemoFolder& db) {
         const uint32_t n = TranslatedRecord(db);
         SetFieldUInt(db.Path(kLinkDbf), n, kLinkText, LinkField(db, n, kLinkText) + 4);
         return Expected{"M_Link_10.dbf", n, "TEXT", "names no whole block"};
     }},
    {"TextOffsetPastTheStore",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kLinkDbf), 2, kLinkComment,
                      static_cast<uint32_t>(std::filesystem::file_size(db.Path(kLinkDbv)) + 8));
         return Expected{"M_Link_10.dbf", 2, "COMMENT", "names no whole block"};
     }},
    {"BlockRunningPastTheStore",
     [](const DemoFolder& db) {
         const uint32_t n = TranslatedRecord(db);
         SetStoreWord(db.Path(kLinkDbv), LinkField(db, n, kLinkText), 0x7FFFFFF0);
         return Expected{"M_Link_10.dbf", n, "TEXT", "names no whole block"};
     }},
    {"BlockWithoutItsZeroByte",
     [](const DemoFolder& db) {
         const uint32_t n = TranslatedRecord(db);
         const uint32_t offset = LinkField(db, n, kLinkText);
         const uint32_t length = WordAt(db.Path(kLinkDbv), offset);
         SetByte(db.Path(kLinkDbv), offset + kBlockLengthSize + length - 1, 'x');
         return Expected{"M_Link_10.dbf", n, "TEXT", "does not end with a zero byte"};
     }},
    {"EnglishOffsetNamingNoBlock",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kEnglishDbf), 3, kEnglishText, 12);
         return Expected{"M_English_10.dbf", 3, "TEXT", "names no whole block"};
     }},
    {"ChainHeadNotOnAMultipleOfEight",
     [](const DemoFolder& db) {
         SetStoreWord(db.Path(kLinkDbv), 4, 13);
         return Expected{"M_Link_10.dbv", 0, "", "header word 1 names 13"};
     }},
    {"ChainLeavingTheStore",
     [](const DemoFolder& db) {
         db.EditTexts(0, 5, 1);
         const uint32_t head = WordAt(db.Path(kLinkDbv), 4);
         SetStoreWord(db.Path(kLinkDbv), head + 4, 0x7FFFFFF8);
         return Expected{"M_Link_10.dbv", 0, "", "which is no whole block"};
     }},
    {"ChainLoop",
     [](const DemoFolder& db) {
         db.EditTexts(0, 5, 1);
         const uint32_t head = WordAt(db.Path(kLinkDbv), 4);
         SetStoreWord(db.Path(kLinkDbv), head + 4, head);
         return Expected{"M_Link_10.dbv", 0, "", "a loop"};
     }},
    {"BlockBothReleasedAndNamed",
     [](const DemoFolder& db) {
         const uint32_t n = TranslatedRecord(db);
         const uint32_t offset = LinkField(db, n, kLinkText);
         SetStoreWord(db.Path(kLinkDbv), 4, offset);
         // The released block's first four bytes (its text) lead nowhere: the chain ends there.
         SetStoreWord(db.Path(kLinkDbv), offset + 4, 0);
         return Expected{"M_Link_10.dbf", n, "TEXT", "on the released-block chain"};
     }},
    {"BlocksOverlapping",
     [](const DemoFolder& db) {
         // A translation in the first half of the store grows over the blocks after it, and
         // still ends in a zero.
         const std::vector<uint8_t> store = Bytes(db.Path(kLinkDbv));
         const uint32_t n = LinkRecordWhere(db, [&](uint32_t n) {
             return (LinkField(db, n, kLinkFlags) & kFlagHasTranslation) != 0 &&
                    LinkField(db, n, kLinkText) < store.size() / 2;
         });
         const uint32_t offset = LinkField(db, n, kLinkText);
         uint32_t length = LoadLE(store, offset, 4) + 8;
         while (store.at(offset + kBlockLengthSize + length - 1) != 0) {
             ++length;
         }
         SetStoreWord(db.Path(kLinkDbv), offset, length);
         return Expected{"M_Link_10.dbv", 0, "", "overlap"};
     }},
    {"SourceBeyondTheEnglishTable",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kLinkDbf), 4, kLinkRecordNum, 100000);
         return Expected{"M_Link_10.dbf", 4, "RECORD NUM", "names English record 100000"};
     }},
    {"LinkToZero",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kLinkDbf), 5, kLinkLinkTo, 0);
         return Expected{"M_Link_10.dbf", 5, "LINK TO", "names Link record 0"};
     }},
    {"LinkToBeyondTheTable",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kLinkDbf), 5, kLinkLinkTo, 60000);
         return Expected{"M_Link_10.dbf", 5, "LINK TO", "names Link record 60000"};
     }},
    {"TableMissing",
     [](const DemoFolder& db) {
         std::filesystem::remove(db.Path("DB/V_Mapper_10.dbf"));
         return Expected{"V_Mapper_10.dbf", 0, "", "is missing"};
     }},
    {"TableEmpty",
     [](const DemoFolder& db) {
         Truncate(db.Path("DB/U_English_10.dbf"), 0);
         return Expected{"U_English_10.dbf", 0, "", "is empty"};
     }},
    {"TableShorterThanItsHeader",
     [](const DemoFolder& db) {
         Truncate(db.Path("DB/U_Russian_10.dbf"), 20);
         return Expected{"U_Russian_10.dbf", 0, "", "shorter than its 32-byte header"};
     }},
    {"StoreShorterThanItsHeader",
     [](const DemoFolder& db) {
         Truncate(db.Path("DB/U_Link_10.dbv"), 5);
         return Expected{"U_Link_10.dbv", 0, "", "shorter than its 8-byte header"};
     }},
};

// What the format leaves open or the program only shows: each named as a notice, never as damage.
const FindingCase kNoticeCases[] = {
    {"HeaderCountingMoreRecordsThanTheFileHolds",
     [](const DemoFolder& db) {
         Truncate(db.Path(kLinkDbf), std::filesystem::file_size(db.Path(kLinkDbf)) - 20);
         return Expected{"M_Link_10.dbf", 0, "", "whole ones"};
     }},
    {"BytesAfterTheLastRecord",
     [](const DemoFolder& db) {
         std::vector<uint8_t> bytes = Bytes(db.Path(kEnglishDbf));
         bytes.resize(bytes.size() + 100, 0x1A);
         Save(db.Path(kEnglishDbf), bytes);
         return Expected{"M_English_10.dbf", 0, "", "bytes follow the last"};
     }},
    {"NoDescriptorEnd",
     [](const DemoFolder& db) {
         // The Mapper has two fields; its terminator follows them.
         SetDescriptorByte(db.Path(kMapperDbf), 2, 0, 0x20);
         return Expected{"M_Mapper_10.dbf", 0, "", "no 0x0D"};
     }},
    {"UnknownVersionByte",
     [](const DemoFolder& db) {
         SetVersion(db.Path(kRussianDbf), 0x77);
         return Expected{"M_Russian_10.dbf", 0, "", "version byte 0x77"};
     }},
    {"FieldOfAnotherWidth",
     [](const DemoFolder& db) {
         // "TEXT", the English table's last field, loses its high byte, which every offset of the
         // demo's store leaves 0.
         SetDescriptorByte(db.Path(kEnglishDbf), 2, kFieldLengthAt, 3);
         return Expected{"M_English_10.dbf", 0, "TEXT", "3 bytes wide instead of 4"};
     }},
    {"RussianFieldMissing",
     [](const DemoFolder& db) {
         SetDescriptorByte(db.Path(kRussianDbf), 0, 0, 'X');
         return Expected{"M_Russian_10.dbf", 0, "RECORD NUM", "is missing"};
     }},
    {"DictionaryOffsetZero",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path("DB/er_technical.dbf"), 1, kDictRussian, 0);
         return Expected{"er_technical.dbf", 1, "RUSSIAN", "is 0: no text"};
     }},
    {"IndexFromOtherThanTheSources",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kEnglishDbf), LinkField(db, 1, kLinkRecordNum), kEnglishIndex, 0);
         return Expected{"M_Link_10.dbf", 1, "INDEX FROM", "but the INDEX of English record"};
     }},
    {"RecordsOutOfIndexOrder",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kLinkDbf), 3, kLinkIndexFrom, 0);
         return Expected{"M_Link_10.dbf", 3, "INDEX FROM", "not in ascending order"};
     }},
    {"LinkFromNamingAnotherText",
     [](const DemoFolder& db) {
         const uint32_t n = LinkRecordWhere(db, [&](uint32_t n) {
             return n > 1 && LinkField(db, n, kLinkIndexFrom) != LinkField(db, 1, kLinkIndexFrom);
         });
         SetFieldUInt(db.Path(kLinkDbf), n, kLinkLinkFrom, 1);
         return Expected{"M_Link_10.dbf", n, "LINK FROM", "not a twin of this one"};
     }},
    {"TwinCountWrong",
     [](const DemoFolder& db) {
         const uint32_t n =
             LinkRecordWhere(db, [&](uint32_t n) { return LinkField(db, n, kLinkLinkCount) > 1; });
         SetFieldUInt(db.Path(kLinkDbf), n, kLinkLinkCount, 1);
         return Expected{"M_Link_10.dbf", n, "LINK CNT", "records share this INDEX FROM"};
     }},
    {"TranslationBitWithoutATranslation",
     [](const DemoFolder& db) {
         const uint32_t n = TranslatedRecord(db);
         SetFieldUInt(db.Path(kLinkDbf), n, kLinkText, 0);
         return Expected{"M_Link_10.dbf", n, "FLAGS", "has a translation, but TEXT names none"};
     }},
    {"TranslationBitOverAnEmptyText",
     [](const DemoFolder& db) {
         // The block keeps its length; its first byte, now zero, ends its text at once.
         const uint32_t n = TranslatedRecord(db);
         SetByte(db.Path(kLinkDbv), LinkField(db, n, kLinkText) + kBlockLengthSize, 0);
         return Expected{"M_Link_10.dbf", n, "FLAGS", "but TEXT names an empty one"};
     }},
    {"CommentWithoutItsBit",
     [](const DemoFolder& db) {
         // The record's translation named as its comment too, without the comment's bit.
         const uint32_t n = LinkRecordWhere(db, [&](uint32_t n) {
             return (LinkField(db, n, kLinkFlags) & (kFlagHasTranslation | kFlagHasComment)) ==
                    kFlagHasTranslation;
         });
         SetFieldUInt(db.Path(kLinkDbf), n, kLinkComment, LinkField(db, n, kLinkText));
         return Expected{"M_Link_10.dbf", n, "FLAGS", "has no comment, but COMMENT names one"};
     }},
    {"TimestampNotADate",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kLinkDbf), 6, kLinkTimestamp, (24u << 9 | 13u << 5 | 1u) << 16);
         return Expected{"M_Link_10.dbf", 6, "TIMESTAMP", "not a valid date and time"};
     }},
    {"MapperShorterThanTheLinkTable",
     [](const DemoFolder& db) {
         SetRecordCount(db.Path(kMapperDbf), RecordCount(db.Path(kMapperDbf)) - 1);
         return Expected{"M_Mapper_10.dbf", 0, "", "the Link table holds"};
     }},
    {"MapperKeyNotItsNumber",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kMapperDbf), 7, "RECORD NUM", 8);
         return Expected{"M_Mapper_10.dbf", 7, "RECORD NUM", "the key is 8"};
     }},
    {"MapperLinkFromBeyondTheLinkTable",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kMapperDbf), 7, kMapperLinkFrom, 60000);
         return Expected{"M_Mapper_10.dbf", 7, "LINK FROM", "names Link record 60000"};
     }},
    {"RussianIndexOtherThanTheLinks",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kRussianDbf), 2, "INDEX", 1);
         return Expected{"M_Russian_10.dbf", 2, "INDEX", "the INDEX FROM of Link record 2"};
     }},
    {"RussianRecordNumberNotItsOwn",
     [](const DemoFolder& db) {
         SetFieldUInt(db.Path(kRussianDbf), 2, "RECORD NUM", 3);
         return Expected{"M_Russian_10.dbf", 2, "RECORD NUM", "not the record's own number"};
     }},
};

bool Names(const IntegrityReport& report, const Expected& expected, FindingKind kind) {
    return std::any_of(report.problems.begin(), report.problems.end(), [&](const Problem& p) {
        return p.file == expected.file && p.record == expected.record &&
               p.field == expected.field && p.message.find(expected.words) != std::string::npos &&
               p.kind == kind;
    });
}

std::string Describe(const Expected& expected) {
    return expected.file + " / " + std::to_string(expected.record) + " / " + expected.field +
           " / ..." + expected.words + "...";
}

// The set whose Link table or store the file is, or -1.
int SetOfLinkFile(const std::string& file) {
    for (int set = 0; set < kTableSetCount; ++set) {
        if (file == FileName(kTableSets[set].link.dbf) ||
            file == FileName(kTableSets[set].link.dbv)) {
            return set;
        }
    }
    return -1;
}

// A demo database whose every set has released blocks, for compact to free.
void ReleaseBlocksInEverySet(const DemoFolder& db) {
    for (int set = 0; set < kTableSetCount; ++set) {
        db.EditTexts(set, 200, 1);
    }
}

class DamagedDatabase : public testing::TestWithParam<FindingCase> {};

TEST_P(DamagedDatabase, IsNamedAsDamageAndLeavesOnlyItsSetUncompacted) {
    const DemoFolder db;
    ReleaseBlocksInEverySet(db);
    const Expected expected = GetParam().change(db);
    const IntegrityReport report = CheckDatabaseAt(db.Root());
    EXPECT_TRUE(Names(report, expected, FindingKind::damage))
        << "expected damage: " << Describe(expected) << "\nreported:\n"
        << Describe(report.problems);
    EXPECT_FALSE(report.IsSound());

    const CompactReport compacted = CompactAt(db.Root(), {0, 1, 2});
    ASSERT_FALSE(compacted.error) << compacted.error.Describe();
    ASSERT_TRUE(compacted.problems.IsSound()) << Describe(compacted.problems.problems);
    const int damagedSet = SetOfLinkFile(expected.file);
    for (const SetCompaction& set : compacted.sets) {
        EXPECT_EQ(set.IsRefused(), set.set == damagedSet) << "set " << set.set << ":\n"
                                                          << Describe(set.damage.problems);
        EXPECT_EQ(set.rewritten, set.set != damagedSet) << "set " << set.set;
    }
    if (damagedSet >= 0) {
        EXPECT_TRUE(Names(compacted.sets[damagedSet].damage, expected, FindingKind::damage));
    }
}

INSTANTIATE_TEST_SUITE_P(EachKind, DamagedDatabase, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

class NoticedDatabase : public testing::TestWithParam<FindingCase> {};

TEST_P(NoticedDatabase, IsNamedAsANoticeThatCompactNeitherMindsNorChanges) {
    const DemoFolder db;
    ReleaseBlocksInEverySet(db);
    const Expected expected = GetParam().change(db);
    const IntegrityReport before = CheckDatabaseAt(db.Root());
    EXPECT_TRUE(Names(before, expected, FindingKind::notice))
        << "expected a notice: " << Describe(expected) << "\nreported:\n"
        << Describe(before.problems);
    EXPECT_TRUE(before.IsSound()) << Describe(before.problems);

    const CompactReport compacted = CompactAt(db.Root(), {0, 1, 2});
    ASSERT_FALSE(compacted.error) << compacted.error.Describe();
    ASSERT_TRUE(compacted.problems.IsSound()) << Describe(compacted.problems.problems);
    for (const SetCompaction& set : compacted.sets) {
        EXPECT_FALSE(set.IsRefused()) << "set " << set.set;
        EXPECT_TRUE(set.rewritten) << "set " << set.set;
    }
    EXPECT_EQ(Describe(CheckDatabaseAt(db.Root()).problems), Describe(before.problems));
}

INSTANTIATE_TEST_SUITE_P(EachKind, NoticedDatabase, testing::ValuesIn(kNoticeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Integrity, TheDemoDatabaseIsSound) {
    for (const uint32_t records : {0u, 3000u}) {
        const DemoFolder db(records);
        const IntegrityReport report = CheckDatabaseAt(db.Root());
        EXPECT_TRUE(report.IsSound()) << records << " records:\n" << Describe(report.problems);
        EXPECT_FALSE(report.journal);
        EXPECT_FALSE(report.interruptedCompact);
    }
}

TEST(Integrity, EditsThatReleaseBlocksKeepTheDatabaseSound) {
    const DemoFolder db(3000);
    db.EditTexts(0, 3, 4);
    db.EditTexts(1, 1, 2);
    const IntegrityReport report = CheckDatabaseAt(db.Root());
    EXPECT_TRUE(report.IsSound()) << Describe(report.problems);
}

TEST(Integrity, ProblemsBeyondTheLimitAreCountedPerFile) {
    const DemoFolder db;
    const uint32_t count = RecordCount(db.Path(kLinkDbf));
    for (uint32_t n = 1; n <= count; ++n) {
        SetFieldUInt(db.Path(kLinkDbf), n, kLinkLinkTo, 0);
    }
    const IntegrityReport report = CheckDatabaseAt(db.Root(), {5, {}});
    EXPECT_EQ(report.problems.size(), 5u) << Describe(report.problems);
    ASSERT_EQ(report.omitted.size(), 1u);
    EXPECT_EQ(report.omitted[0].file, "M_Link_10.dbf");
    EXPECT_EQ(report.omitted[0].kind, FindingKind::damage);
    EXPECT_EQ(report.omitted[0].count, count - 5);
    EXPECT_EQ(report.Count(FindingKind::damage), count);
}

TEST(Integrity, ProgressRunsFromNothingToAll) {
    const DemoFolder db(20000);
    std::vector<double> shares;
    CheckDatabaseAt(db.Root(), {0, [&](double share) { shares.push_back(share); }});
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_GT(shares.back(), 0.9);
    EXPECT_LE(shares.back(), 1.0);
}

TEST(Integrity, AJournalOrACompactLeftByACrashIsReportedNotUndone) {
    const DemoFolder db;
    const std::string folder = db.Path("DB");
    db.LeaveInterruptedChange();
    Save(CompactMarkerPath(folder), {'x'});

    const IntegrityReport report = CheckDatabaseAt(db.Root());
    EXPECT_TRUE(report.journal);
    EXPECT_TRUE(report.interruptedCompact);
    EXPECT_TRUE(std::filesystem::exists(JournalPath(folder)));
    EXPECT_TRUE(std::filesystem::exists(CompactMarkerPath(folder)));
}

TEST(Integrity, ADatabaseOpenForWritingIsCheckedBesideItsWriter) {
    const DemoFolder db;
    const std::unique_ptr<Database> editor = OpenDatabase(db.Root(), Access::write);
    const IntegrityReport report = CheckDatabaseAt(db.Root());
    EXPECT_TRUE(report.IsSound()) << Describe(report.problems);
    EXPECT_FALSE(report.journal);
}

TEST(Integrity, CheckingWritesNothing) {
    const DemoFolder db;
    SetFieldUInt(db.Path(kLinkDbf), 5, kLinkLinkTo, 0);
    std::vector<std::vector<uint8_t>> before;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(db.Path("DB"))) {
        files.push_back(entry.path());
        before.push_back(Bytes(entry.path()));
    }
    CheckDatabaseAt(db.Root());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(Bytes(files[i]), before[i]) << files[i];
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(db.Path("DB")), {}),
              static_cast<long>(files.size()));
}

}  // namespace
