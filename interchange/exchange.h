// The exchange of a database with other translation tools: the entry points a command-line
// program calls. Each works on the database under a root folder (the folder that holds DB/),
// writes or reads one file, and reports what it did in its result; nothing is printed.
//
//   RunExport            every Link record of a set as a unit (unit_io.h), in record order
//   RunDictionaryExport  every dictionary record as a term (terms.h)
//   RunImport            units of a file into a set's translations, through the window's own
//                        save path (layout/link_writes.h), in all-or-nothing changes; the
//                        caller keeps the editor away meanwhile (its single-instance lock)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "interchange/terms.h"
#include "interchange/unit_io.h"

namespace interchange {

// Which records an export takes: all, those that show a translation, those that show none,
// those that are bookmarked.
enum class RecordFilter { All, Translated, Untranslated, Bookmarked };

struct ExportOptions {
    std::string root = ".";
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

// Writes the set's records to out. On an error out holds an incomplete file.
ExportResult RunExport(const ExportOptions& options, std::ostream& out);

struct DictionaryExportOptions {
    std::string root = ".";
    TermFormat format = TermFormat::Tbx;
    bool byteOrderMark = false;
};

ExportResult RunDictionaryExport(const DictionaryExportOptions& options, std::ostream& out);

struct ImportOptions {
    std::string root = ".";
    int set = 0;
    std::string path;
    Format format = Format::Xliff12;  // FormatOfPath(path) when the caller has no --format
    bool overwrite = false;           // replace translations that are not empty
    bool dryRun = false;              // decide and report everything, write nothing
    // Tick "translated" on the record that holds each translation stored.
    bool markTranslated = false;
    // Called now and then with the share of the file's units done, from 0 to 1, once the file
    // has been read through and found whole.
    std::function<void(double)> progress;
};

// A record that gets (or, in a dry run, would get) a new translation. Texts in UTF-8. The
// translation is stored with the record whose texts the record shows (its "LINK TO"), where an
// export reads it, so that every record sharing that translation shows the new one.
struct RecordChange {
    uint32_t record = 0;
    std::string oldText;  // the translation the window showed
    std::string newText;
    bool replaced = false;  // oldText was not empty
};

// A unit whose translation cannot be stored, and why.
struct UnitRefusal {
    std::string id;
    std::string source;
    std::string reason;
};

struct ImportCounts {
    uint32_t units = 0;      // units read from the file
    uint32_t matched = 0;    // units that found at least one record
    uint32_t unmatched = 0;  // units that found none
    uint32_t filled = 0;     // records whose empty translation was filled
    uint32_t replaced = 0;   // records whose translation was replaced (--overwrite)
    // Records matched but left alone: the unit's translation is empty, the record is checked,
    // it shows the same translation, or it has one and --overwrite was not given.
    uint32_t skipped = 0;
    uint32_t refused = 0;  // units whose translation code page 1251 cannot hold
};

struct ImportEvents {
    std::function<void(const RecordChange&)> onChange;
    std::function<void(const UnitRefusal&)> onRefusal;
};

struct ImportResult {
    ImportCounts counts;
    std::string error;  // empty on success
    // On an error: whether part of the file was already stored (the failing change itself
    // was undone, layout/change.h). False for a damaged file: it is read whole before the
    // first write.
    bool partlyWritten = false;
};

ImportResult RunImport(const ImportOptions& options, const ImportEvents& events = {});

// "filled 3, replaced 1, ..." of the counts, for a closing line.
std::string DescribeCounts(const ImportCounts& counts);

}  // namespace interchange
