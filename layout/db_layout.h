// The translation database's layout: its tables, their files and open modes, the fields the
// program addresses by name, the "FLAGS" bits and the "TIMESTAMP" encoding. What each table
// and field means is in docs/database-layout.md.
//
// Paths are relative to the process's current directory and use '/'. The database is the
// folder DB/: the technical dictionary and three table sets (M, U, V) of four tables each,
// of which exactly one set is open at a time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "dbf/dbf_table.h"

namespace layout {

inline constexpr const char* kDbFolder = "DB";

// One table: the catalog name, its files and how each is opened. dbv is empty for a table
// without a text store.
struct TableSpec {
    const char* name;
    const char* dbf;
    const char* dbv;
    int mode;
    int textMode;
};

inline constexpr TableSpec kDictionary = {"DIX_ER_TECHNICAL", "DB/er_technical.dbf",
                                          "DB/er_technical.dbv", modeMapRead, modeMapRead};

// The four tables of a table set, and the combo box item that selects it.
struct TableSet {
    const char* comboItem;
    TableSpec english;
    TableSpec russian;
    TableSpec link;
    TableSpec mapper;
};

inline constexpr int kTableSetCount = 3;

inline constexpr TableSet kTableSets[kTableSetCount] = {
    {"M_English_10",
     {"M_ENGLISH_10", "DB/M_English_10.dbf", "DB/M_English_10.dbv", modeMapRead, modeMapRead},
     {"M_RUSSIAN_10", "DB/M_Russian_10.dbf", "", modeMapWrite, modeNone},
     {"M_LINK_10", "DB/M_Link_10.dbf", "DB/M_Link_10.dbv", modeMapWrite, modeFile},
     {"M_MAPPER_10", "DB/M_Mapper_10.dbf", "", modeMapWrite, modeNone}},
    {"U_English_10",
     {"U_ENGLISH_10", "DB/U_English_10.dbf", "DB/U_English_10.dbv", modeMapRead, modeMapRead},
     {"U_RUSSIAN_10", "DB/U_Russian_10.dbf", "", modeMapWrite, modeNone},
     {"U_LINK_10", "DB/U_Link_10.dbf", "DB/U_Link_10.dbv", modeMapWrite, modeFile},
     {"U_MAPPER_10", "DB/U_Mapper_10.dbf", "", modeMapWrite, modeNone}},
    {"V_English_10",
     {"V_ENGLISH_10", "DB/V_English_10.dbf", "DB/V_English_10.dbv", modeMapRead, modeMapRead},
     {"V_RUSSIAN_10", "DB/V_Russian_10.dbf", "", modeMapWrite, modeNone},
     {"V_LINK_10", "DB/V_Link_10.dbf", "DB/V_Link_10.dbv", modeMapWrite, modeFile},
     {"V_MAPPER_10", "DB/V_Mapper_10.dbf", "", modeMapWrite, modeNone}},
};

// Fields of the English table.
inline constexpr const char* kEnglishText = "TEXT";
inline constexpr const char* kEnglishIndex = "INDEX";
inline constexpr const char* kEnglishGuid = "GUID";
inline constexpr int kGuidLength = 16;

// Fields of the Link table.
inline constexpr const char* kLinkRecordNum = "RECORD NUM";
inline constexpr const char* kLinkIndexFrom = "INDEX FROM";
inline constexpr const char* kLinkLinkFrom = "LINK FROM";
inline constexpr const char* kLinkLinkTo = "LINK TO";
inline constexpr const char* kLinkLinkCount = "LINK CNT";
inline constexpr const char* kLinkText = "TEXT";
inline constexpr const char* kLinkComment = "COMMENT";
inline constexpr const char* kLinkBlock = "BLOCK";
inline constexpr const char* kLinkFlags = "FLAGS";
inline constexpr const char* kLinkTimestamp = "TIMESTAMP";

// Fields of the Mapper table (its key is its first field).
inline constexpr const char* kMapperLinkFrom = "LINK FROM";

// Fields of the dictionary.
inline constexpr const char* kDictEnglish = "ENGLISH";
inline constexpr const char* kDictRussian = "RUSSIAN";

// "FLAGS" bits; bits 5 to 7 are kept unchanged by every write.
inline constexpr uint8_t kFlagTranslated = 0x01;
inline constexpr uint8_t kFlagChecked = 0x02;
inline constexpr uint8_t kFlagBookmark = 0x04;
inline constexpr uint8_t kFlagHasComment = 0x08;
inline constexpr uint8_t kFlagHasTranslation = 0x10;

// The path to open for a database file: path itself when it exists, else the file in the
// same folder whose name equals path's last component ignoring the case of a-z (a database
// copied from a system that ignores case), else path unchanged.
std::string ResolvePath(const char* path);

// "TIMESTAMP": FAT date in the high 16 bits (years since 1980, month, day), FAT time in the
// low 16 bits (hours, minutes, seconds / 2), from a UTC time without local adjustment. Times
// before 1980 stamp 1 January 1980 00:00:00, times after 2107 the last second of 2107.
uint32_t MakeTimestamp(std::time_t utc);
struct DateTime {
    int year, month, day, hour, minute, second;
};
DateTime DecodeTimestamp(uint32_t stamp);

}  // namespace layout
