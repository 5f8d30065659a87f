// norvexdb stats: how far the translation of each table set has come (layout/statistics.h).
#include <cstdio>
#include <memory>
#include <thread>

#include "layout/database.h"
#include "layout/statistics.h"
#include "tools/norvexdb/command.h"
#include "tools/norvexdb/output.h"
#include "tools/norvexdb/set_choice.h"

namespace {

struct StatsOptions {
    bool json = false;
    std::vector<std::string> sets;
};

struct CountedSet {
    int set;
    std::string link;
    layout::SetStatistics statistics;
};

double Percent(uint64_t part, uint64_t whole) {
    return whole != 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

nlohmann::json TimeOrNull(uint32_t stamp) {
    return stamp != 0 ? nlohmann::json(IsoTime(stamp)) : nlohmann::json();
}

nlohmann::json StatisticsJson(const layout::SetStatistics& s) {
    return {{"records", s.records},
            {"translated", s.translated},
            {"checked", s.checked},
            {"bookmarked", s.bookmarked},
            {"without_translation", s.withoutTranslation},
            {"with_comment", s.withComment},
            {"twin_groups", s.twinGroups},
            {"oldest", TimeOrNull(s.oldest)},
            {"newest", TimeOrNull(s.newest)},
            {"released_bytes", s.releasedBytes},
            {"store_bytes", s.storeBytes}};
}

void PrintStatistics(const CountedSet& counted) {
    const layout::SetStatistics& s = counted.statistics;
    std::printf("set %c (%s)\n", layout::SetLetter(counted.set), counted.link.c_str());
    std::printf("  records               %u\n", s.records);
    const std::pair<const char*, uint32_t> shares[] = {
        {"translated", s.translated},
        {"checked", s.checked},
        {"bookmarked", s.bookmarked},
        {"without translation", s.withoutTranslation},
        {"with a comment", s.withComment}};
    for (const auto& [name, count] : shares) {
        std::printf("  %-21s %u (%.1f%%)\n", name, count, Percent(count, s.records));
    }
    std::printf("  twin groups           %u\n", s.twinGroups);
    std::printf("  oldest change         %s\n", s.oldest != 0 ? IsoTime(s.oldest).c_str() : "none");
    std::printf("  newest change         %s\n", s.newest != 0 ? IsoTime(s.newest).c_str() : "none");
    std::printf("  released blocks       %llu of the Link store's %llu bytes (%.1f%%)\n",
                static_cast<unsigned long long>(s.releasedBytes),
                static_cast<unsigned long long>(s.storeBytes),
                Percent(s.releasedBytes, s.storeBytes));
}

// Counts a set in one pass; the failure of its Link table, or of the read, when it cannot.
layout::ReadFailure CountOf(const layout::Database& database, CountedSet& counted,
                            const std::function<void(double)>& progress) {
    layout::ReadFailure failure;
    const layout::ReadFailure read = database.ReadSet(counted.set, [&](layout::SetTables& tables) {
        failure = tables.link.failure;
        counted.link = tables.link.files.dbf;
        if (tables.link.IsOpen()) {
            counted.statistics = layout::CountSet(tables.link.table, progress);
        }
    });
    return read ? read : failure;
}

int RunStats(const layout::Database& database, const StatsOptions& options) {
    const std::vector<int> sets = ChosenSets(options.sets);
    std::vector<CountedSet> counted;
    for (const int set : sets) {
        counted.push_back({set, {}, {}});
    }
    // Each set is counted on a thread of its own; the first on this one, which shows progress.
    std::vector<layout::ReadFailure> failures(sets.size());
    {
        Progress progress("counting");
        std::vector<std::thread> threads;
        for (size_t i = 1; i < sets.size(); ++i) {
            threads.emplace_back([&, i] { failures[i] = CountOf(database, counted[i], {}); });
        }
        if (!sets.empty()) {
            failures[0] = CountOf(database, counted[0], progress.Callback());
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    for (const layout::ReadFailure& failure : failures) {
        if (failure) {
            return Fail(failure);
        }
    }
    if (options.json) {
        nlohmann::json document = {{"sets", nlohmann::json::object()}};
        for (const CountedSet& set : counted) {
            document["sets"][std::string(1, layout::SetLetter(set.set))] =
                StatisticsJson(set.statistics);
        }
        PrintJson(document);
    } else {
        for (const CountedSet& set : counted) {
            PrintStatistics(set);
        }
    }
    return kExitOk;
}

}  // namespace

Command AddStatsCommand(CLI::App& app) {
    auto options = std::make_shared<StatsOptions>();
    CLI::App* command = app.add_subcommand(
        "stats",
        "Count, per table set, the records that are translated, checked, bookmarked, without "
        "translation and with a comment, the twin groups, the oldest and newest time stamps, "
        "and the share of the Link store held by released blocks (what compact frees).");
    AddJsonFlag(*command, options->json);
    AddSetOption(*command, options->sets, "Count only this set (M, U or V; repeatable)");
    return {command, DatabaseUse::read, nullptr,
            [options](layout::Database* database) { return RunStats(*database, *options); }};
}
