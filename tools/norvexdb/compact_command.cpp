// norvexdb compact: the Link stores rewritten without their released blocks (layout/compact.h).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "layout/compact.h"
#include "tools/norvexdb/command.h"
#include "tools/norvexdb/output.h"
#include "tools/norvexdb/problems.h"
#include "tools/norvexdb/set_choice.h"

namespace {

struct CompactCommandOptions {
    std::vector<std::string> sets;
    bool dryRun = false;
    bool noBackup = false;
    bool json = false;
};

void PrintCompactions(const layout::CompactReport& report, const CompactCommandOptions& options) {
    for (const layout::SetCompaction& set : report.sets) {
        const uint64_t freed = set.bytesBefore - set.bytesAfter;
        std::printf("set %c: %s: ", layout::SetLetter(set.set), set.store.c_str());
        if (set.IsRefused()) {
            std::printf("left alone: its Link table or store is damaged\n");
            PrintProblems(set.damage);
        } else if (freed == 0) {
            std::printf("nothing to free (%llu bytes)\n",
                        static_cast<unsigned long long>(set.bytesBefore));
        } else {
            std::printf(
                "%s %llu of %llu bytes, %u texts kept%s\n", options.dryRun ? "would free" : "freed",
                static_cast<unsigned long long>(freed),
                static_cast<unsigned long long>(set.bytesBefore), set.blocks,
                set.rewritten && !options.noBackup ? "; the old files are kept as .bak" : "");
        }
    }
}

nlohmann::json CompactionsJson(const layout::CompactReport& report, bool dryRun) {
    nlohmann::json sets = nlohmann::json::object();
    for (const layout::SetCompaction& set : report.sets) {
        sets[std::string(1, layout::SetLetter(set.set))] = {
            {"store", set.store},
            {"bytes_before", set.bytesBefore},
            {"bytes_after", set.bytesAfter},
            {"freed_bytes", set.bytesBefore - set.bytesAfter},
            {"texts", set.blocks},
            {"rewritten", set.rewritten},
            {"refused", set.IsRefused()},
            {"damage", ProblemsJson(set.damage)}};
    }
    return {{"dry_run", dryRun}, {"sets", sets}};
}

bool AnyRefused(const layout::CompactReport& report) {
    return std::any_of(report.sets.begin(), report.sets.end(),
                       [](const layout::SetCompaction& set) { return set.IsRefused(); });
}

int RunCompact(const layout::Database& database, const CompactCommandOptions& options) {
    layout::CompactReport report;
    {
        Progress progress(options.dryRun ? "measuring" : "compacting");
        report = layout::Compact(database, ChosenSets(options.sets),
                                 {options.dryRun, !options.noBackup, progress.Callback()});
    }
    if (!report.problems.IsSound()) {
        if (options.json) {
            PrintJson({{"problems", ProblemsJson(report.problems)}});
        } else {
            PrintProblems(report.problems);
        }
        Note("nothing was changed: the new Link files did not check out as the old ones");
        return kExitProblems;
    }
    if (report.error) {
        return Fail(report.error.file,
                    report.error.Reason() +
                        (report.error.undoPending
                             ? " (the new files stand; the editor or norvexdb puts them in place "
                               "when it next starts)"
                             : " (nothing was changed)"));
    }
    if (options.json) {
        PrintJson(CompactionsJson(report, options.dryRun));
    } else {
        PrintCompactions(report, options);
    }
    if (AnyRefused(report)) {
        Note(
            "a set whose Link table or store is damaged was left alone: compact would carry "
            "the damage into its new files (see norvexdb check)");
        return kExitProblems;
    }
    return kExitOk;
}

}  // namespace

Command AddCompactCommand(CLI::App& app) {
    auto options = std::make_shared<CompactCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "compact",
        "Rewrite each Link text store without its released blocks and point every record at "
        "the new offsets, so that the store shrinks to the texts in use; every text the editor "
        "shows stays byte for byte the same. Refuses while the editor runs, and leaves alone "
        "(exit status 1) a set whose Link table or store check finds damaged; the other sets "
        "are compacted, and notices never stop it. The new files are written beside the old ones, "
        "made durable and "
        "checked before they replace them; a crash at any moment leaves the old or the new "
        "files whole. The old files are kept as NAME.bak.");
    AddSetOption(*command, options->sets, "Compact only this set (M, U or V; repeatable)");
    command->add_flag("--dry-run", options->dryRun,
                      "Only say how many bytes would be freed; change nothing");
    command->add_flag("--no-backup", options->noBackup, "Do not keep the old files as NAME.bak");
    AddJsonFlag(*command, options->json);
    return {command, DatabaseUse::write, &options->dryRun,
            [options](layout::Database* database) { return RunCompact(*database, *options); }};
}
