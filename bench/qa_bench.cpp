// The quality checks against a plain walk of the same table set.
//
// Usage: norvex_bench_qa FOLDER [--set M|U|V] [--runs N]
//   FOLDER holds DB/, written by `norvexdb-demo --records 1000000 FOLDER`.
// Each run walks the set's Link records as the editor shows them (layout::ReadLinkRecord:
// source, translation and comment through the tables and the Link store's file), then runs
// every check over the set, terminology with the dictionary's clear articles, its text report
// thrown away. Each job runs in a child process of its own, so that its peak resident
// memory is its own. The report gives the median time of each, their ratio, and the peaks.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "bench/open_database.h"
#include "dbf/dbf_table.h"
#include "layout/database_files.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"
#include "qa/qa_run.h"
#include "qa/report_writers.h"

namespace {

struct Measure {
    double seconds = 0;
    long peakKiB = 0;
};

// Runs job in a child process; its wall time and peak resident size, or nothing when it failed.
bool RunInChild(const std::function<int()>& job, Measure& measure) {
    std::fflush(nullptr);  // else the child writes the parent's pending output again
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int status = job();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1) {
        return false;
    }
    measure.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measure.peakKiB = usage.ru_maxrss;
    return true;
}

// Every Link record of the set as the main window reads it; 0 on success.
int WalkSet(const std::string& folder, int set) {
    const layout::TableSet& tables = layout::kTableSets[set];
    const auto path = [&](const char* relative) {
        return layout::ResolvePath((folder + "/" + relative).c_str());
    };
    CDbfTable english;
    CDbfTable link;
    if (!english.Open(path(tables.english.dbf).c_str(), path(tables.english.dbv).c_str(),
                      modeMapRead, modeMapRead) ||
        !link.Open(path(tables.link.dbf).c_str(), path(tables.link.dbv).c_str(), modeMapRead,
                   modeFile)) {
        std::fprintf(stderr, "norvex_bench_qa: cannot open set %s\n", tables.comboItem);
        return 2;
    }
    size_t bytes = 0;
    layout::LinkRecordView view;
    for (uint32_t n = 1; n <= link.GetRecordCount(); ++n) {
        if (layout::ReadLinkRecord(&english, &link, n, view)) {
            bytes += view.english.size() + view.russian.size() + view.comment.size();
        }
    }
    std::printf("walk: %u records, %zu bytes of text\n", link.GetRecordCount(), bytes);
    return 0;
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Every check, terminology with the dictionary's clear articles, and the text report.
int CheckSet(const std::string& folder, int set) {
    qa::QaOptions options;
    options.sets = {set};
    options.glossaries = {qa::kDictionaryGlossary};
    std::string error;
    const std::optional<qa::QaResult> result = qa::RunQa(*OpenOrExit(folder), options, error);
    if (!result) {
        std::fprintf(stderr, "norvex_bench_qa: %s\n", error.c_str());
        return 2;
    }
    NullBuffer nothing;
    std::ostream out(&nothing);
    qa::WriteTextReport(out, *result, true);
    std::printf("qa: %zu findings\n", result->findings.size());
    return result->findings.empty() ? 0 : 1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    int set = 0;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--set") == 0 && i + 1 < argc) {
            set = layout::SetIndex(argv[++i][0]);
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else {
            folder = argv[i];
        }
    }
    if (folder.empty() || set < 0 || runs < 1) {
        std::fputs("usage: norvex_bench_qa FOLDER [--set M|U|V] [--runs N]\n", stderr);
        return 2;
    }
    std::vector<double> walk;
    std::vector<double> checks;
    long walkPeak = 0;
    long checksPeak = 0;
    for (int run = 0; run < runs; ++run) {
        Measure measure;
        if (!RunInChild([&] { return WalkSet(folder, set); }, measure)) {
            return 2;
        }
        walk.push_back(measure.seconds);
        walkPeak = std::max(walkPeak, measure.peakKiB);
        if (!RunInChild([&] { return CheckSet(folder, set); }, measure)) {
            return 2;
        }
        checks.push_back(measure.seconds);
        checksPeak = std::max(checksPeak, measure.peakKiB);
        std::printf("run %d: walk %.2f s, qa %.2f s\n", run + 1, walk.back(), checks.back());
    }
    const double walkTime = Median(walk);
    const double checksTime = Median(checks);
    std::printf("median of %d: walk %.2f s, qa %.2f s, ratio %.2f\n", runs, walkTime, checksTime,
                checksTime / walkTime);
    std::printf("peak resident: walk %.1f MiB, qa %.1f MiB\n", walkPeak / 1024.0,
                checksPeak / 1024.0);
    return 0;
}
