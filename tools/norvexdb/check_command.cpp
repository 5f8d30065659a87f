// norvexdb check: the integrity of the whole database, read-only (layout/integrity.h).
#include <cstdio>

#include "layout/change.h"
#include "layout/compact.h"
#include "layout/integrity.h"
#include "tools/norvexdb/command.h"
#include "tools/norvexdb/output.h"
#include "tools/norvexdb/problems.h"

namespace {

struct CheckOptions {
    bool json = false;
    bool strict = false;  // notices count as problems
    uint32_t maxProblems = 0;
};

// Interrupted work is reported, not undone: check never writes.
void PrintInterruptedWork(const std::string& folder, const layout::IntegrityReport& report) {
    if (report.journal) {
        std::printf(
            "%s: a change that a crash interrupted waits to be undone (the editor or a "
            "writing command of norvexdb undoes it when it starts)\n",
            layout::JournalPath(folder).c_str());
    }
    if (report.interruptedCompact) {
        std::printf(
            "%s: a compact that a crash interrupted waits to be finished (the editor or "
            "a writing command of norvexdb finishes it when it starts)\n",
            layout::CompactMarkerPath(folder).c_str());
    }
}

// The last line: the verdict and what it rests on (interrupted work counts as damage).
void PrintVerdict(const std::string& folder, const layout::IntegrityReport& report, bool strict) {
    const uint64_t damage =
        report.Count(layout::FindingKind::damage) + report.journal + report.interruptedCompact;
    const uint64_t notices = report.Count(layout::FindingKind::notice);
    const auto count = [](uint64_t n, const char* one, const char* more) {
        return std::to_string(n) + " " + (n == 1 ? one : more);
    };
    if (!report.IsSound()) {
        std::printf("%s: damaged (%s, %s)\n", folder.c_str(),
                    count(damage, "finding of damage", "findings of damage").c_str(),
                    count(notices, "notice", "notices").c_str());
    } else if (notices == 0) {
        std::printf("%s: sound\n", folder.c_str());
    } else {
        std::printf(strict ? "%s: %s, which --strict counts as problems\n"
                           : "%s: sound, with %s (see norvexdb check --help)\n",
                    folder.c_str(), count(notices, "notice", "notices").c_str());
    }
}

int RunCheck(const layout::Database& database, const CheckOptions& options) {
    layout::IntegrityReport report;
    {
        Progress progress("checking");
        report = layout::CheckDatabase(database, {options.maxProblems, progress.Callback()});
    }
    if (report.unread) {
        return Fail(report.unread);
    }
    const bool passed =
        report.IsSound() && (!options.strict || report.Count(layout::FindingKind::notice) == 0);
    const std::string& folder = database.Folder();
    if (options.json) {
        PrintJson({{"problems", ProblemsJson(report)},
                   {"omitted", OmittedJson(report)},
                   {"damage", report.Count(layout::FindingKind::damage)},
                   {"notices", report.Count(layout::FindingKind::notice)},
                   {"journal", report.journal},
                   {"interrupted_compact", report.interruptedCompact}});
    } else {
        PrintProblems(report);
        PrintInterruptedWork(folder, report);
        PrintVerdict(folder, report, options.strict);
    }
    return passed ? kExitOk : kExitProblems;
}

}  // namespace

Command AddCheckCommand(CLI::App& app) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command = app.add_subcommand(
        "check",
        "Check the integrity of the whole database, read-only: each table's header and fields, "
        "every text offset, the released-block chains, the twins' links, the Russian and Mapper "
        "tables and the dictionary. Prints one line per finding (KIND: FILE: record N: FIELD: "
        "what), damage first, and reports a change or compact that a crash interrupted. Damage "
        "makes the editor or a command read outside a file, show a wrong or torn text, or lose "
        "text on a save; a notice is a choice the format leaves open, or a value the program "
        "only shows, in which a database written by another program may differ from the demo's. "
        "Exit status 0 when nothing is damaged, 1 when something is (or, with --strict, when "
        "there is a notice).");
    AddJsonFlag(*command, options->json);
    command->add_flag("--strict", options->strict, "Count notices as problems: exit 1 on any");
    command
        ->add_option("--max-problems", options->maxProblems,
                     "List at most N problems per file and count the rest (0: all)")
        ->type_name("N");
    return {command, DatabaseUse::inspect, nullptr,
            [options](layout::Database* database) { return RunCheck(*database, *options); }};
}
