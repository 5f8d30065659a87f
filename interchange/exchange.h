// The exchange of a database with other translation tools: the entry points a command-line
// program calls. Each works on a database the caller opened (layout/database.h), writes or
// reads one file, and reports what it did in its result; nothing is printed.
//
//   RunExport            every Link record of a set as a unit (unit_io.h), in record order
//   RunDictionaryExport  every dictionary record as a term (terms.h)
//   RunImport            units of a file into a set's translations: the file is read and every
//                        unit judged first, against the set as the window shows it; only a
//                        file read whole is stored, through the window's own save path
//                        (layout/link_writes.h), in all-or-nothing changes, in a database
//                        open for writing (a dry run reads only, and may run beside a writer)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/terms.h"
#include "interchange/unit_io.h"
#include "layout/database.h"

namespace interchange {

// Which records an export takes: all, those that show a translation, those that show none,
// those that are bookmarked.
enum class RecordFilter { All, Translated, Untranslated, Bookmarked };

struct ExportOptions {
    int set = 0;
    Format format = Format::Xliff12;
    RecordFilter filter = RecordFilter::All;
    bool byteOrderMark = false;  // CSV and TSV
    // Called now and then with the share of the set's records done, from 0 to 1.
    std::function<void(double)> progress;
};

struct ExportResult {
    uint32_t units = 0;  // units written
    std::string error;   // empty on success
};

// Writes the set's records to out, each as it stood at one moment beside a writer. On an error
// out holds an incomplete file.
ExportResult RunExport(const layout::Database& database, const ExportOptions& options,
                       std::ostream& out);

struct DictionaryExportOptions {
    TermFormat format = TermFormat::Tbx;
    bool byteOrderMark = false;
};

ExportResult RunDictionaryExport(const layout::Database& database,
                                 const DictionaryExportOptions& options, std::ostream& out);

struct ImportOptions {
    int set = 0;
    std::string path;
    Format format = Format::Xliff12;  // FormatOfPath(path) when the caller has no --format
    TextEncoding encoding = TextEncoding::Utf8;  // of a CSV or TSV file
    bool overwrite = false;                      // replace translations that are not empty
    bool dryRun = false;                         // decide and report everything, write nothing
    // Tick "translated" on the record that holds each final translation stored.
    bool markTranslated = false;
    // Store targets the file does not count as final too, never ticked translated (the tick
    // is taken off the record that holds one).
    bool fuzzy = false;
    // Import a file that says it comes from another set, or holds other languages than
    // English and Russian; its ids then count for nothing, and its units are found by source.
    bool force = false;
    // Report every record whose shown translation changes (a dry run always does).
    bool listChanges = false;
    // Called now and then with the share done of each stage, from 0 to 1: reading (and
    // judging) the file, then storing what was decided.
    enum class Stage { Reading, Storing };
    std::function<void(Stage, double)> progress;
};

// A record whose shown translation changes (or, in a dry run, would change). Texts in UTF-8.
// The translation is stored with the record whose texts the unit's record shows (its "LINK
// TO"), where an export reads it, so that every record sharing that translation shows the
// new one; each of them is a change.
struct RecordChange {
    uint32_t record = 0;
    std::string oldText;  // the translation the window showed
    std::string newText;
    bool replaced = false;  // oldText was not empty
};

// Why a unit, or one record of it, was not stored.
enum class NotStored {
    NoRecord,         // no record has the unit's record number or source (unmatched)
    SourceDiffers,    // the unit's id names a record whose source is another
    Checked,          // the record is checked
    SharesChecked,    // a checked record shows, or holds, the translation the record shows
    NoLink,           // the record's "LINK TO" names no record, so it shows no translation
    NotCodePage1251,  // the target is not UTF-8, or holds a character code page 1251 lacks
    Codes,            // an inline code that cannot be turned back into its native text
    NotFinal,         // the file does not count the target as final (without --fuzzy)
};

// "no record", "source differs", "checked", ...: the reason's name for a report.
const char* NotStoredName(NotStored reason);

struct UnitReport {
    std::string id;       // as the file gives it
    std::string source;   // UTF-8
    uint32_t record = 0;  // the record concerned; 0 for the unit as a whole
    NotStored reason = NotStored::NoRecord;
    std::string detail;  // the particulars, for a person
};

struct ImportCounts {
    uint32_t units = 0;         // units read from the file
    uint32_t untranslated = 0;  // units with an empty target: nothing to store
    uint32_t matched = 0;       // units with a target that found their records
    uint32_t unmatched = 0;     // units with a target that found none (NoRecord, SourceDiffers)
    uint32_t filled = 0;        // translations stored where the records showed none
    uint32_t replaced = 0;      // translations replaced (--overwrite)
    // Records left alone by rule: they show the same translation, or one when --overwrite
    // was not given.
    uint32_t skipped = 0;
    uint32_t notFinal = 0;  // units whose target the file does not count as final
    uint32_t refused = 0;   // units or records refused for the other reasons
};

struct ImportResult {
    ImportCounts counts;
    // Every unit (or record of one) not stored for a reason, in the file's order; not the
    // untranslated and skipped ones, which are only counted.
    std::vector<UnitReport> notStored;
    // Every record whose shown translation changes, when a dry run or listChanges asked.
    std::vector<RecordChange> changes;
    std::string error;  // empty on success
    // On an error: whether part of the file was already stored (the failing change itself
    // was undone, layout/change.h). False for a damaged file or one refused whole: the file is
    // read and judged whole before the first write.
    bool partlyWritten = false;
};

ImportResult RunImport(const layout::Database& database, const ImportOptions& options);

// "units 10, untranslated 1, matched 8, ..." of the counts, for a closing line.
std::string DescribeCounts(const ImportCounts& counts);

}  // namespace interchange
