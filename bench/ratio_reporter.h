// RatioReporter: the console report of the benchmark library, followed by a table of each
// engine figure as a multiple of its floor.
//
// Benchmarks pair by name: "<job>/engine" with "<job>/floor". The figure compared is the CPU
// time per iteration; with repetitions, the median is used when it is reported, otherwise the
// last repetition. Jobs are listed by name; those that lack one of the two, or that failed,
// are left out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct Pair {
        double engine = 0;
        double floor = 0;
    };

    void Record(const Run& run);

    std::map<std::string, Pair> m_pairs;
};
