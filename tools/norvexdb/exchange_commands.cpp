// norvexdb export, export-dictionary and import: the exchange of a table set and of the
// dictionary with other translation tools (interchange/exchange.h).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "interchange/exchange.h"
#include "layout/database_files.h"
#include "tools/norvexdb/command.h"
#include "tools/norvexdb/output.h"

namespace {

const std::vector<std::string> kUnitFormats = {"tmx", "xliff", "xliff2", "po", "csv", "tsv"};
const std::vector<std::string> kTermFormats = {"tbx", "csv", "tsv"};

// The record filters of --only, by name.
constexpr std::pair<const char*, interchange::RecordFilter> kFilters[] = {
    {"translated", interchange::RecordFilter::Translated},
    {"untranslated", interchange::RecordFilter::Untranslated},
    {"bookmarked", interchange::RecordFilter::Bookmarked}};

// --format, of a list of names; the name chosen goes into name, in lower case.
CLI::Option* AddFormatOption(CLI::App& command, std::string& name,
                             const std::vector<std::string>& names) {
    std::string help;
    for (const std::string& format : names) {
        help += (help.empty() ? "" : ", ") + format;
    }
    return command.add_option("--format", name, "The format: " + help)
        ->transform(CLI::IsMember(names, CLI::ignore_case))
        ->type_name("FORMAT");
}

// --set, one set, required.
void AddOneSetOption(CLI::App& command, int& set) {
    command
        .add_option_function<std::string>(
            "--set", [&set](const std::string& letter) { set = layout::SetIndex(letter[0]); },
            "The table set: M, U or V")
        ->check(CLI::IsMember({"M", "U", "V"}, CLI::ignore_case))
        ->type_name("SET")
        ->required();
}

// -o and --bom of the export commands.
void AddOutputOptions(CLI::App& command, std::string& output, bool& byteOrderMark) {
    command
        .add_option("-o,--output", output,
                    "Write to FILE (whole or not at all) instead of standard output")
        ->type_name("FILE");
    command.add_flag("--bom", byteOrderMark,
                     "Begin a CSV or TSV file with the UTF-8 byte-order mark");
}

// The system's words for an error number; a stream that failed without one says less.
std::string SystemReason(int error) {
    return error != 0 ? std::strerror(error) : "the system gave no reason";
}

// Where an export goes: standard output, or a file that appears whole or not at all. The file
// is written beside its final name and renamed over it once complete; a failed export leaves
// whatever was there before.
class ExportTarget {
public:
    explicit ExportTarget(std::string path) : m_strPath(std::move(path)) {
        if (!m_strPath.empty()) {
            m_strPartPath = m_strPath + ".part";
            errno = 0;
            m_file.open(m_strPartPath, std::ios::binary | std::ios::trunc);
            m_nOpenError = errno;
        }
    }
    ExportTarget(const ExportTarget&) = delete;
    ExportTarget& operator=(const ExportTarget&) = delete;
    ~ExportTarget() {
        if (!m_strPartPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove(m_strPartPath, ignored);
        }
    }

    // The stream to write to; false when the file cannot be made.
    bool IsOpen() const { return m_strPath.empty() || m_file.is_open(); }
    // Why the file could not be made, in the system's words.
    std::string OpenError() const { return SystemReason(m_nOpenError); }
    std::ostream& Stream() { return m_strPath.empty() ? std::cout : m_file; }
    // What a failure names: the file, or standard output.
    std::string Name() const { return m_strPath.empty() ? "standard output" : m_strPath; }

    // Puts the complete file in place; an empty string, or why it failed.
    std::string Complete() {
        errno = 0;
        Stream().flush();
        if (!Stream()) {
            return "cannot be written: " + SystemReason(errno);
        }
        if (m_strPath.empty()) {
            return {};
        }
        m_file.close();
        std::error_code error;
        std::filesystem::rename(m_strPartPath, m_strPath, error);
        if (error) {
            return error.message();
        }
        m_strPartPath.clear();
        return {};
    }

private:
    std::string m_strPath;
    std::string m_strPartPath;
    std::ofstream m_file;
    int m_nOpenError = 0;
};

// Runs the export of command into output (a file, or standard output when empty); what names
// the things it writes, for the closing note.
template <typename Export>
int WriteExport(const char* command, const std::string& output, const char* what, Export run) {
    ExportTarget target(output);
    if (!target.IsOpen()) {
        return Fail(output + ".part", "cannot be created: " + target.OpenError());
    }
    const interchange::ExportResult result = run(target.Stream());
    if (!result.error.empty()) {
        return Fail(command, result.error);
    }
    if (const std::string error = target.Complete(); !error.empty()) {
        return Fail(target.Name(), error);
    }
    if (!output.empty()) {
        Note(output + ": " + std::to_string(result.units) + " " + what);
    }
    return kExitOk;
}

struct ExportCommandOptions {
    interchange::ExportOptions exchange;
    std::string format;
    std::string only;
    std::string output;
};

}  // namespace

Command AddExportCommand(CLI::App& app) {
    auto options = std::make_shared<ExportCommandOptions>();
    interchange::ExportOptions& exchange = options->exchange;
    CLI::App* command = app.add_subcommand(
        "export",
        "Write every Link record of a set as one unit of an exchange file: the English source, "
        "the Russian translation and the comment as the editor shows them, in UTF-8; the "
        "record number as the unit's id (so that import finds the record again), the state "
        "ticks in the format's own terms, the time stamp as the change date, and twins marked. "
        "Formats: tmx (TMX 1.4b), xliff (XLIFF 1.2), xliff2 (XLIFF 2.0), po (gettext, msgctxt = "
        "record number), csv and tsv (header row id,translated,checked,bookmarked,source,"
        "target,comment).");
    AddOneSetOption(*command, exchange.set);
    AddFormatOption(*command, options->format, kUnitFormats)->required();
    command
        ->add_option("--only", options->only,
                     "Only the records that are translated (show a translation), untranslated "
                     "(show none) or bookmarked")
        ->transform(CLI::IsMember({"translated", "untranslated", "bookmarked"}, CLI::ignore_case))
        ->type_name("WHICH");
    AddOutputOptions(*command, options->output, exchange.byteOrderMark);
    return {command, DatabaseUse::read, nullptr, [options](layout::Database* database) {
                options->exchange.format = *interchange::FormatByName(options->format);
                for (const auto& [name, filter] : kFilters) {
                    if (options->only == name) {
                        options->exchange.filter = filter;
                    }
                }
                // No progress between the lines of an export written to the terminal itself.
                Progress progress("exporting");
                if (!options->output.empty() || !IsTerminal(STDOUT_FILENO)) {
                    options->exchange.progress = progress.Callback();
                }
                return WriteExport("export", options->output, "units", [&](std::ostream& out) {
                    return interchange::RunExport(*database, options->exchange, out);
                });
            }};
}

namespace {

struct DictionaryExportCommandOptions {
    interchange::DictionaryExportOptions exchange;
    std::string format;
    std::string output;
};

}  // namespace

Command AddExportDictionaryCommand(CLI::App& app) {
    auto options = std::make_shared<DictionaryExportCommandOptions>();
    interchange::DictionaryExportOptions& exchange = options->exchange;
    CLI::App* command = app.add_subcommand(
        "export-dictionary",
        "Write the technical dictionary beside the editor as a term base: tbx (TBX-Basic, one "
        "concept per dictionary record with its English and Russian terms), or a two-column "
        "table, csv or tsv (header row source,target).");
    AddFormatOption(*command, options->format, kTermFormats)->required();
    AddOutputOptions(*command, options->output, exchange.byteOrderMark);
    return {command, DatabaseUse::read, nullptr, [options](layout::Database* database) {
                options->exchange.format = *interchange::TermFormatByName(options->format);
                return WriteExport(
                    "export-dictionary", options->output, "terms", [&](std::ostream& out) {
                        return interchange::RunDictionaryExport(*database, options->exchange, out);
                    });
            }};
}

namespace {

struct ImportCommandOptions {
    interchange::ImportOptions exchange;
    std::string format;
    std::string encoding;
    bool json = false;
};

// A text on one line, quoted, with its line ends, tabs, quotes and backslashes escaped.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '"':
            case '\\':
                quoted += '\\';
                quoted += c;
                break;
            default:
                quoted += c;
        }
    }
    return quoted + '"';
}

nlohmann::json CountsJson(const interchange::ImportCounts& counts) {
    return {{"units", counts.units},     {"untranslated", counts.untranslated},
            {"matched", counts.matched}, {"unmatched", counts.unmatched},
            {"filled", counts.filled},   {"replaced", counts.replaced},
            {"skipped", counts.skipped}, {"not_final", counts.notFinal},
            {"refused", counts.refused}};
}

nlohmann::json ReportJson(const interchange::ImportResult& result, bool dryRun) {
    nlohmann::json changes = nlohmann::json::array();
    for (const interchange::RecordChange& change : result.changes) {
        changes.push_back(
            {{"record", change.record}, {"old", change.oldText}, {"new", change.newText}});
    }
    nlohmann::json notStored = nlohmann::json::array();
    for (const interchange::UnitReport& unit : result.notStored) {
        nlohmann::json entry = {{"id", unit.id},
                                {"source", unit.source},
                                {"reason", interchange::NotStoredName(unit.reason)},
                                {"detail", unit.detail}};
        if (unit.record != 0) {
            entry["record"] = unit.record;
        }
        notStored.push_back(std::move(entry));
    }
    return {{"dry_run", dryRun},
            {"changes", changes},
            {"not_stored", notStored},
            {"counts", CountsJson(result.counts)}};
}

// The report as text: each unit not stored on standard error, each change of a dry run and
// the counts on standard output.
void PrintReport(const interchange::ImportResult& result,
                 const interchange::ImportOptions& options) {
    for (const interchange::UnitReport& unit : result.notStored) {
        Note(options.path + ": unit " + (unit.id.empty() ? "without id" : unit.id) +
             (unit.record != 0 ? " (record " + std::to_string(unit.record) + ")" : "") +
             " not stored: " + interchange::NotStoredName(unit.reason) + ": " + unit.detail);
    }
    if (result.counts.notFinal > 0 && !options.fuzzy) {
        Note(std::to_string(result.counts.notFinal) +
             " units the file does not count as final were left out; --fuzzy imports them, "
             "never ticked translated");
    }
    if (options.dryRun) {
        for (const interchange::RecordChange& change : result.changes) {
            std::printf("record %u: %s -> %s\n", change.record, Quoted(change.oldText).c_str(),
                        Quoted(change.newText).c_str());
        }
    }
    std::printf("%s%s\n", options.dryRun ? "would change: " : "",
                interchange::DescribeCounts(result.counts).c_str());
}

// The format of the file: --format, else its extension.
std::optional<interchange::Format> ImportFormat(const ImportCommandOptions& options) {
    if (!options.format.empty()) {
        return interchange::FormatByName(options.format);
    }
    return interchange::FormatOfPath(options.exchange.path);
}

// Progress of the stage the import is in, on a terminal.
class ImportProgress {
public:
    std::function<void(interchange::ImportOptions::Stage, double)> Callback() {
        return [this](interchange::ImportOptions::Stage stage, double fraction) {
            if (!m_progress || stage != m_stage) {
                m_progress.reset();
                m_progress.emplace(stage == interchange::ImportOptions::Stage::Reading ? "reading"
                                                                                       : "storing");
                m_stage = stage;
            }
            m_progress->Show(fraction);
        };
    }
    // Clears the line.
    void End() { m_progress.reset(); }

private:
    std::optional<Progress> m_progress;
    interchange::ImportOptions::Stage m_stage = interchange::ImportOptions::Stage::Reading;
};

int RunImport(const layout::Database& database, ImportCommandOptions& options) {
    interchange::ImportOptions& exchange = options.exchange;
    const std::optional<interchange::Format> format = ImportFormat(options);
    if (!format) {
        return Fail(exchange.path, "the format cannot be told from the name; give --format");
    }
    exchange.format = *format;
    if (!options.encoding.empty()) {
        if (*format != interchange::Format::Csv && *format != interchange::Format::Tsv) {
            return Fail(exchange.path,
                        "--encoding is for CSV and TSV files; the other formats say their own");
        }
        exchange.encoding = options.encoding == "cp1251" ? interchange::TextEncoding::Cp1251
                                                         : interchange::TextEncoding::Utf8;
    }
    exchange.listChanges = options.json;
    ImportProgress progress;
    exchange.progress = progress.Callback();
    const interchange::ImportResult result = interchange::RunImport(database, exchange);
    progress.End();
    if (!result.error.empty()) {
        return Fail("import",
                    result.error + (result.partlyWritten
                                        ? " (the records before it were stored; the change "
                                          "that failed was undone)"
                                        : " (nothing was changed)"));
    }
    if (options.json) {
        PrintJson(ReportJson(result, exchange.dryRun));
    } else {
        PrintReport(result, exchange);
    }
    return result.counts.refused + result.counts.unmatched > 0 ? kExitProblems : kExitOk;
}

}  // namespace

Command AddImportCommand(CLI::App& app) {
    auto options = std::make_shared<ImportCommandOptions>();
    interchange::ImportOptions& exchange = options->exchange;
    CLI::App* command = app.add_subcommand(
        "import",
        "Store the translations of an exchange file in a set. Each unit finds its record by its "
        "id (the record number, in files of this set) or, without one, by its exact English "
        "source (then every twin of that source gets it). Inline codes of XLIFF and TMX are "
        "turned back into the text they stand for; a unit whose codes cannot be, or whose "
        "translation code page 1251 cannot hold, is refused, never stored changed. Targets the "
        "file does not count as final (fuzzy, needs-translation, ...) are left out unless "
        "--fuzzy. By default only empty translations are filled; a checked record, and any "
        "record whose translation a checked record shows too, is never changed. The whole file "
        "is read and judged before anything is stored, and every record is saved as the "
        "editor saves it, each change whole or not at all; refuses while the editor or another "
        "writer has the database. "
        "Prints every unit not stored with the reason on standard error, and the counts. Exit "
        "status 0 when every unit was stored or skipped by rule, 1 when a unit was refused or "
        "found no record, 2 when the file or the database cannot be read (or the file is "
        "refused whole).");
    AddOneSetOption(*command, exchange.set);
    command->add_option("file", exchange.path, "The file to import")
        ->required()
        ->check(CLI::ExistingFile)
        ->type_name("FILE");
    AddFormatOption(*command, options->format, kUnitFormats)
        ->description(
            "The format: tmx, xliff, xliff2, po, csv or tsv (default: from the "
            "file's extension; the XLIFF reader reads 1.2 and 2.x alike)");
    command
        ->add_option("--encoding", options->encoding,
                     "The encoding of a CSV or TSV file: utf-8 (the default; a file that is not "
                     "is refused) or cp1251")
        ->transform(CLI::IsMember({"utf-8", "cp1251"}, CLI::ignore_case))
        ->type_name("ENCODING");
    command->add_flag("--overwrite", exchange.overwrite,
                      "Replace translations that are not empty (checked records stay untouched)");
    command->add_flag("--dry-run", exchange.dryRun,
                      "Print every record whose shown translation would change (old, new), and "
                      "write nothing");
    command->add_flag("--mark-translated", exchange.markTranslated,
                      "Tick \"translated\" on every record that gets a final translation");
    command->add_flag("--fuzzy", exchange.fuzzy,
                      "Store targets the file does not count as final too, never ticked "
                      "translated");
    command->add_flag("--force", exchange.force,
                      "Import a file that says it comes from another set or holds other "
                      "languages (its units are then found by source)");
    AddJsonFlag(*command, options->json);
    return {command, DatabaseUse::write, &exchange.dryRun,
            [options](layout::Database* database) { return RunImport(*database, *options); }};
}
