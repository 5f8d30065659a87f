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

int RunCheck(const layout::Database& database, const CheckOptions& options) {
    layout::IntegrityReport report;
    {
        Progress progress("checking");
        report = layout::CheckDatabase(database, {options.maxProblems, progress.Callback()});
    }
    if (report.unread) {
        return Fail(report.unread);
    }
    const bool sound = report.IsSound() && !report.journal && !report.interruptedCompact;
    if (options.json) {
        PrintJson({{"problems", ProblemsJson(report)},
                   {"journal", report.journal},
                   {"interrupted_compact", report.interruptedCompact}});
    } else {
        PrintProblems(report);
        PrintInterruptedWork(database.Folder(), report);
        if (sound) {
            std::printf("%s: sound\n", database.Folder().c_str());
        }
    }
    return sound ? kExitOk : kExitProblems;
}

}  // namespace

Command AddCheckCommand(CLI::App& app) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command = app.add_subcommand(
        "check",
        "Check the integrity of the whole database, read-only: each table's header and fields, "
        "every text offset, the released-block chains, the twins' links, the Russian and Mapper "
        "tables and the dictionary. Prints one line per problem (FILE: record N: FIELD: what is "
        "wrong) and reports a change or compact that a crash interrupted. Exit status 0 when "
        "the database is sound, 1 when a problem was found.");
    AddJsonFlag(*command, options->json);
    command
        ->add_option("--max-problems", options->maxProblems,
                     "List at most N problems per file and count the rest (0: all)")
        ->type_name("N");
    return {command, DatabaseUse::inspect, nullptr,
            [options](layout::Database* database) { return RunCheck(*database, *options); }};
}
